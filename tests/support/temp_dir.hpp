// A fixed scratch folder under the system's temporary folder, for engines whose data folder a test
// never reads back.
#pragma once

#include <filesystem>
#include <string>

namespace qt::test {

/// The folder `name` under the temporary folder, created if missing.
inline std::filesystem::path tempDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(dir);
    return dir;
}

} // namespace qt::test
