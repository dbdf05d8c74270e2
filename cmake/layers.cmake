# One static library per folder of src/ (qt_platform, qt_audio, ...), each linked to the rung below
# it in the layer order of docs/ARCHITECTURE.md, so an include against the order does not compile.
#
# Each library's public include folder holds a link to its own folder alone
# (<build>/layers/navigation/src/navigation -> src/navigation): "navigation/walkable.hpp" is found
# only by the libraries that link qt_navigation. The folder is named src/ so that `__FILE__` of a
# header still reads "src/navigation/walkable.hpp" from the source folder on (the type reference
# prints it). The written exceptions get the one header folder they name, for the one file.
# Defines QT_LAYER_LIBRARIES (every layer's library, lowest first) and QT_TOP_LAYER_LIBRARIES
# (the top rung of src/, what the apps link).

set(QT_ARCHITECTURE ${CMAKE_SOURCE_DIR}/docs/ARCHITECTURE.md)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QT_ARCHITECTURE})
file(STRINGS ${QT_ARCHITECTURE} QT_ARCH_LINES REGEX "^(layers|exception): ")

set(QT_LAYER_LIBRARIES "")
set(QT_LAYER_EXCEPTIONS "")
set(qt_below "")
foreach(line IN LISTS QT_ARCH_LINES)
  if(line MATCHES "^exception: (.*)$")
    list(APPEND QT_LAYER_EXCEPTIONS "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^layers: (.*)$")
    string(REPLACE "<" ";" qt_rungs "${CMAKE_MATCH_1}")
    foreach(rung IN LISTS qt_rungs)
      string(REPLACE "," ";" folders "${rung}")
      set(qt_rung_libs "")
      foreach(folder IN LISTS folders)
        string(STRIP "${folder}" folder)
        # apps/ is not a folder of src/: its targets are defined by the root CMakeLists.txt.
        if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/src/${folder})
          continue()
        endif()
        file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
        add_library(qt_${folder} STATIC ${sources})
        set(root ${CMAKE_BINARY_DIR}/layers/${folder}/src)
        file(MAKE_DIRECTORY ${root})
        if(NOT EXISTS ${root}/${folder})
          file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
        endif()
        set(QT_LAYER_INCLUDE_${folder} ${root})
        target_include_directories(qt_${folder} PUBLIC ${root})
        target_link_libraries(qt_${folder} PUBLIC ${qt_below} PRIVATE qt_warnings)
        list(APPEND qt_rung_libs qt_${folder})
        list(APPEND QT_LAYER_LIBRARIES qt_${folder})
      endforeach()
      if(qt_rung_libs)
        set(qt_below ${qt_rung_libs})
      endif()
    endforeach()
  endif()
endforeach()
if(NOT QT_LAYER_LIBRARIES)
  message(FATAL_ERROR "docs/ARCHITECTURE.md has no 'layers:' line naming the folders of src/")
endif()
set(QT_TOP_LAYER_LIBRARIES ${qt_below})

# A folder of src/ outside the order would be in no library.
file(GLOB qt_src_entries RELATIVE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/src/*)
foreach(entry IN LISTS qt_src_entries)
  if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/src/${entry} AND NOT TARGET qt_${entry})
    message(FATAL_ERROR "src/${entry} has no place in the layer order of docs/ARCHITECTURE.md")
  endif()
endforeach()

# "exception: src/navigation/player_controller.cpp -> mechanisms/rotar.hpp": that file alone sees
# the folder above, and its library links the one above for the symbols it uses (static libraries
# may depend on each other in a cycle; the linker is given them twice).
foreach(exception IN LISTS QT_LAYER_EXCEPTIONS)
  if(NOT exception MATCHES "^src/([^/]+)/([^ ]+) -> ([^/]+)/")
    message(FATAL_ERROR "docs/ARCHITECTURE.md: exception \"${exception}\" is not "
                        "\"src/FOLDER/FILE -> FOLDER/HEADER\"")
  endif()
  set(from ${CMAKE_MATCH_1})
  set(to ${CMAKE_MATCH_3})
  string(REGEX REPLACE " -> .*$" "" file "${exception}")
  set_property(SOURCE ${CMAKE_SOURCE_DIR}/${file} APPEND PROPERTY INCLUDE_DIRECTORIES
               ${QT_LAYER_INCLUDE_${to}})
  target_link_libraries(qt_${from} INTERFACE $<LINK_ONLY:qt_${to}>)
endforeach()
