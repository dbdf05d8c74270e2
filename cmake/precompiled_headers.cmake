# Precompiled headers: the standard library and glm (every unit's bulk, see docs/ARCHITECTURE.md's
# "Build measurements"), and nlohmann/json for the targets that read or write JSON, compiled once a
# build rather than once a unit. Only third-party headers go in: a change to our own headers must
# not rebuild the header, and the layer order stays what each unit includes.
#
# One header is built per family of targets and the rest of the family reuse it (their flags are
# the same; GCC's -Winvalid-pch, an error here, says so if that stops being true). Building with
# -DQT_PCH=OFF shows a unit that leans on the header for an include it does not write.

option(QT_PCH "Precompile the standard library, glm and JSON headers" ON)
if(NOT QT_PCH)
  return()
endif()

# GCC 12 drops the diagnostic pragmas of a precompiled header (GCC bug 64117, fixed in 13), and
# with them libstdc++'s silencing of the false alarms of GCC bug 105329 in std::string's inlined
# copies: every `"text" + string` line would warn. These three are off for that compiler alone
# when headers are precompiled; a -DQT_PCH=OFF build keeps them.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(qt_warnings INTERFACE -Wno-array-bounds -Wno-stringop-overflow
                                               -Wno-stringop-overread)
endif()

set(QT_PCH_STD
    <algorithm> <array> <cmath> <cstdint> <cstring> <filesystem> <fstream> <functional> <map>
    <memory> <optional> <set> <sstream> <string> <string_view> <unordered_map> <utility> <variant>
    <vector>
    <glm/glm.hpp> <glm/gtc/quaternion.hpp>)

# The layers below content, and the player's headless parts.
target_precompile_headers(qt_platform PRIVATE ${QT_PCH_STD})
foreach(target qt_audio qt_flow qt_navigation qt_mechanisms qt_scripting quarterturn_text
               quarterturn_frame)
  if(TARGET ${target})
    target_precompile_headers(${target} REUSE_FROM qt_platform)
  endif()
endforeach()

# Content, the runner and the programs read and write JSON.
target_precompile_headers(qt_content PRIVATE ${QT_PCH_STD} <nlohmann/json.hpp>)
foreach(target quarterturn_runner quarterturn quarterturn-player quarterturn_web)
  if(TARGET ${target})
    target_precompile_headers(${target} REUSE_FROM qt_content)
  endif()
endforeach()

if(TARGET qt_tests)
  target_precompile_headers(qt_tests PRIVATE ${QT_PCH_STD} <nlohmann/json.hpp> <gtest/gtest.h>)
endif()
if(TARGET qt_bench)
  target_precompile_headers(qt_bench PRIVATE ${QT_PCH_STD} <nlohmann/json.hpp>
                            <benchmark/benchmark.h>)
endif()
