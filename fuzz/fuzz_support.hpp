// Helpers shared by the fuzz harnesses: a scratch folder that lives as long as the process.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace qt::fuzz {

/// A fresh folder under the temporary directory, removed at exit. Precondition: called from the
/// fuzzer's one thread.
inline const std::filesystem::path& scratchDir() {
    static const std::filesystem::path dir = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "qt-fuzz-XXXXXX").string();
        const char* made = mkdtemp(tmpl.data());
        if (!made) std::abort();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(scratchDir(), ec);
        });
        return std::filesystem::path(made);
    }();
    return dir;
}

/// Empty `dir` (creating it if needed) so one input cannot leave state for the next.
inline void resetDir(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
}

} // namespace qt::fuzz
