# Web build (emscripten), two programs from the same sources as the desktop:
# - quarterturn.js, the command under node with the host's files (run and test print the same
#   JSON lines as the native build);
# - site/index.html (+ .js, .wasm, .data), the player page: the desktop player with the browser's
#   platform part, the bundled game packed into the page's virtual file system.
target_compile_options(qt_platform PUBLIC -fwasm-exceptions)
target_link_options(quarterturn PRIVATE -fwasm-exceptions -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
                    -sEXIT_RUNTIME=1 -sENVIRONMENT=node)

if(QT_BUILD_PLAYER)
  file(GLOB QT_PLAYER_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/apps/player/*.cpp)
  list(FILTER QT_PLAYER_SOURCES EXCLUDE REGEX "/desktop_[^/]*\\.cpp$")
  add_executable(quarterturn_web ${QT_PLAYER_SOURCES})
  target_link_libraries(quarterturn_web PRIVATE quarterturn_runner quarterturn_text
                        quarterturn_frame SDL2::SDL2 qt_warnings)
  # The bundled game (with its font) sits at /content in the page's file system.
  target_compile_definitions(quarterturn_web PRIVATE QT_HAVE_PLAYER=1 QT_CONTENT_DIR="/content")
  set(QT_SITE ${CMAKE_BINARY_DIR}/../site)
  set_target_properties(quarterturn_web PROPERTIES OUTPUT_NAME index SUFFIX .html
                        RUNTIME_OUTPUT_DIRECTORY ${QT_SITE})
  target_link_options(quarterturn_web PRIVATE
    -fwasm-exceptions -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sUSE_SDL=0 -sMINIFY_HTML=0
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -lidbfs.js
    "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/library.js"
    -sEXPORTED_FUNCTIONS=_main,_qt_web_start,_qt_web_locate,_qt_web_layout,_qt_web_screen_point,_qt_web_frame_ms,_qt_web_frame_times -sEXPORTED_RUNTIME_METHODS=ccall,FS
    "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/shell.html"
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
    "SHELL:--exclude-file *.script")
  # The packed content is part of the link: a changed scene or sound repacks it.
  file(GLOB_RECURSE QT_CONTENT_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
  set_property(TARGET quarterturn_web APPEND PROPERTY LINK_DEPENDS
               ${CMAKE_SOURCE_DIR}/web/shell.html ${CMAKE_SOURCE_DIR}/web/pre.js
               ${CMAKE_SOURCE_DIR}/web/library.js ${QT_CONTENT_FILES})
endif()
