// A sound clip's file read into samples for the mixer: <sounds dir>/<clip>.ogg (Ogg Vorbis,
// decoded with stb_vorbis) or, where there is none, <clip>.wav (through SDL), converted to mono
// 32-bit float at the mixer's rate.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qt::player {

/// The mixer's rate: every clip is converted to it when it is read.
inline constexpr int kClipRate = 44100;

/// The samples of clip `name` from `dir`, or false (and `out` empty) when the name is not a plain
/// file name, neither file exists, or the file does not decode. Pre: none (any name is safe).
bool readClipFile(const std::filesystem::path& dir, const std::string& name,
                  std::vector<float>& out);

/// Is there a file for clip `name` in `dir` (read or not)? False for a name that is not a plain
/// file name.
bool clipFileExists(const std::filesystem::path& dir, const std::string& name);

} // namespace qt::player
