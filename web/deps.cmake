# Web build (emscripten): the libraries the desktop build takes from Debian's -dev packages.
# Bullet and SDL2 compile here from Debian's own source packages (scripts/web.sh unpacks them into
# QT_WEB_SOURCES); the header-only libraries come from the host's /usr/include through a folder
# of links, so that no other host header reaches the wasm compiler. The targets get the names
# that the desktop build's find_package and pkg_check_modules give, so the rest is shared.
set(QT_WEB_SOURCES "" CACHE PATH "Folder with the unpacked Debian source packages of bullet and libsdl2")
if(NOT IS_DIRECTORY "${QT_WEB_SOURCES}")
  message(FATAL_ERROR "QT_WEB_SOURCES (${QT_WEB_SOURCES}) is not a folder: build with scripts/web.sh")
endif()
file(GLOB QT_BULLET_DIR LIST_DIRECTORIES true "${QT_WEB_SOURCES}/bullet-*")
file(GLOB QT_SDL2_DIR LIST_DIRECTORIES true "${QT_WEB_SOURCES}/libsdl2-*")
if(NOT QT_BULLET_DIR OR NOT QT_SDL2_DIR)
  message(FATAL_ERROR "${QT_WEB_SOURCES} lacks the unpacked bullet or libsdl2 sources")
endif()

# Header-only libraries.
set(QT_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
foreach(dir glm nlohmann CLI stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/setup.sh")
  endif()
  file(MAKE_DIRECTORY ${QT_HOST_HEADERS})
  file(CREATE_LINK /usr/include/${dir} ${QT_HOST_HEADERS}/${dir} SYMBOLIC)
endforeach()
# stb (the player's text and PNG writer) is found by its folder, not a package.
set(QT_STB_INCLUDE_DIR ${QT_HOST_HEADERS}/stb CACHE PATH "stb headers" FORCE)
foreach(name glm::glm nlohmann_json::nlohmann_json CLI11::CLI11)
  add_library(${name} INTERFACE IMPORTED)
  set_target_properties(${name} PROPERTIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${QT_HOST_HEADERS}
                                           INTERFACE_INCLUDE_DIRECTORIES ${QT_HOST_HEADERS})
endforeach()

# Bullet from its three unity files, single precision like Debian's libbullet.
add_library(qt_bullet STATIC ${QT_BULLET_DIR}/src/btLinearMathAll.cpp
                             ${QT_BULLET_DIR}/src/btBulletCollisionAll.cpp
                             ${QT_BULLET_DIR}/src/btBulletDynamicsAll.cpp)
target_include_directories(qt_bullet SYSTEM PUBLIC ${QT_BULLET_DIR}/src)
target_compile_options(qt_bullet PRIVATE -w)
add_library(PkgConfig::BULLET ALIAS qt_bullet)

# SDL2 with its ready-made emscripten configuration header (no configure step): video, events,
# audio and timers; threads, haptics and HID are off in that header.
set(QT_SDL2_SUBDIRS
  . atomic audio audio/disk audio/dummy audio/emscripten cpuinfo dynapi events file
  filesystem/emscripten haptic haptic/dummy hidapi joystick joystick/emscripten libm loadso/dlopen
  locale locale/emscripten misc misc/emscripten power power/emscripten render render/opengles2
  render/software sensor sensor/dummy stdlib thread thread/generic timer timer/unix video
  video/emscripten video/yuv2rgb)
set(QT_SDL2_C_SOURCES "")
foreach(sub ${QT_SDL2_SUBDIRS})
  file(GLOB files ${QT_SDL2_DIR}/src/${sub}/*.c)
  list(APPEND QT_SDL2_C_SOURCES ${files})
endforeach()
enable_language(C)
add_library(qt_sdl2 STATIC ${QT_SDL2_C_SOURCES})
# A plain -I, not -isystem: emscripten puts its own SDL 1 headers on the system path, ahead of
# every -isystem folder.
target_include_directories(qt_sdl2 PUBLIC ${QT_SDL2_DIR}/include)
target_include_directories(qt_sdl2 PRIVATE ${QT_SDL2_DIR}/src)
target_compile_options(qt_sdl2 PRIVATE -w)
add_library(SDL2::SDL2 ALIAS qt_sdl2)
