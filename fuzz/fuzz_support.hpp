// Helpers shared by the fuzz harnesses: a scratch folder that lives as long as the process.
#pragma once

#include "platform/reflect.hpp"

#include <cstdlib>
#include <cstring>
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

/// A number too large for a double ("1e400") makes the JSON parser throw out_of_range 406, which
/// the loaders do not turn into their own error yet. With QT_FUZZ_KNOWN=json-overflow in the
/// environment the harnesses count that one fault as handled, so a run can look for others.
inline bool knownJsonOverflow(const Json::out_of_range& e) {
    static const bool tolerated = [] {
        const char* v = std::getenv("QT_FUZZ_KNOWN");
        return v && std::strstr(v, "json-overflow");
    }();
    return tolerated && e.id == 406;
}

} // namespace qt::fuzz
