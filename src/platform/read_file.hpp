// Reading a whole file that must be a regular file: a folder, a named pipe or a device in its
// place is named as what it is instead of hanging the reader or reading as empty text.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace qt {

/// The largest file a level, game file, script or settings file may be (64 MiB): far past the
/// largest level the engine plays (100,000 objects), well short of the gigabytes of memory a
/// file of hundreds of MiB takes to parse.
inline constexpr long long kMaxReadFileBytes = 64ll << 20;

/// Append the bytes of the regular file at `path` to `out`. Returns nothing on success, else why
/// it could not be read, worded to follow the path: "is a folder, not a file", "is a named pipe
/// (FIFO), not a file", "is a device, not a file", "cannot read the file: No such file or
/// directory", "is 200 MiB; a file the game reads may be at most 64 MiB".
std::optional<std::string> readRegularFile(const std::filesystem::path& path, std::string& out);

} // namespace qt
