# Web build (emscripten), two programs from the same sources as the desktop:
# - quarterturn.js, the command under node with the host's files (run and test print the same
#   JSON lines as the native build);
# - page/index.html (+ .js, .wasm, .data), the player page: the desktop player with the browser's
#   platform part, and what its first screen needs (the game file, the boot and menu scenes and
#   their sounds, the font) packed into the page's virtual file system;
# - page/levels.js (+ .data), the rest of the game, which the page fetches behind its first
#   screen (web/pre.js).
# scripts/web.sh then makes build/web/site from page/ (web/site.mjs: hashed names, the service
# worker, the manifest and icons, precompressed copies).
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
  set(QT_PAGE ${CMAKE_BINARY_DIR}/page)
  set_target_properties(quarterturn_web PROPERTIES OUTPUT_NAME index SUFFIX .html
                        RUNTIME_OUTPUT_DIRECTORY ${QT_PAGE})
  # The first screen: the game file, the boot and menu scenes, their short sounds, the font. The
  # music (a sixth of the first screen's bytes) comes with the levels and joins when it is in.
  set(QT_FIRST_SCREEN game.json scenes/boot.scene.json scenes/menu.scene.json sounds/logo.ogg
      sounds/click.ogg fonts)
  set(QT_FIRST_SCREEN_PRELOADS "")
  foreach(f ${QT_FIRST_SCREEN})
    list(APPEND QT_FIRST_SCREEN_PRELOADS "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content/${f}@/content/${f}")
  endforeach()
  target_link_options(quarterturn_web PRIVATE
    -fwasm-exceptions -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sUSE_SDL=0 -sMINIFY_HTML=0
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -lidbfs.js
    "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/library.js"
    -sEXPORTED_FUNCTIONS=_main,_qt_web_start,_qt_web_locate,_qt_web_layout,_qt_web_screen_point,_qt_web_frame_ms,_qt_web_frame_times,_qt_web_frame_counts,_qt_web_measure,_qt_web_set_active -sEXPORTED_RUNTIME_METHODS=ccall,FS
    "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/shell.html"
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
    ${QT_FIRST_SCREEN_PRELOADS})
  # The packed content is part of the link: a changed scene or sound repacks it.
  file(GLOB_RECURSE QT_CONTENT_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
  set(QT_LATER "")
  foreach(f ${QT_CONTENT_FILES})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/content ${f})
    if(rel MATCHES "\\.script$" OR rel MATCHES "^fonts/")
      continue()
    endif()
    list(FIND QT_FIRST_SCREEN ${rel} first)
    if(first EQUAL -1)
      list(APPEND QT_LATER "${f}@/content/${rel}")
    endif()
  endforeach()
  add_custom_command(
    OUTPUT ${QT_PAGE}/levels.data ${QT_PAGE}/levels.js
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QT_PAGE}
    COMMAND ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager ${QT_PAGE}/levels.data --preload ${QT_LATER}
            --js-output=${QT_PAGE}/levels.js
    DEPENDS ${QT_CONTENT_FILES}
    COMMENT "Packing the levels and their sounds into levels.data" VERBATIM)
  add_custom_target(quarterturn_levels ALL DEPENDS ${QT_PAGE}/levels.data ${QT_PAGE}/levels.js)
  set_property(TARGET quarterturn_web APPEND PROPERTY LINK_DEPENDS
               ${CMAKE_SOURCE_DIR}/web/shell.html ${CMAKE_SOURCE_DIR}/web/pre.js
               ${CMAKE_SOURCE_DIR}/web/library.js ${QT_CONTENT_FILES})
endif()
