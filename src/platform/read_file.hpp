// Reading a whole file that must be a regular file: a folder, a named pipe or a device in its
// place is named as what it is instead of hanging the reader or reading as empty text.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace qt {

/// Append the bytes of the regular file at `path` to `out`. Returns nothing on success, else why
/// it could not be read, worded to follow the path: "is a folder, not a file", "is a named pipe
/// (FIFO), not a file", "is a device, not a file", "cannot read the file: No such file or
/// directory".
std::optional<std::string> readRegularFile(const std::filesystem::path& path, std::string& out);

} // namespace qt
