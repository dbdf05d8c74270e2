// Running the `quarterturn` command from a test: exit code and everything it printed; the
// windowed player under Xvfb with what it printed on each stream.
#pragma once

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace qt::test {

struct CommandResult {
    int code;        // exit code, -1 when it did not exit normally
    std::string out; // stdout and stderr together
};

/// The whole of a file, byte for byte ("" when it cannot be read).
inline std::string fileText(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

/// `quarterturn ARGS` (ARGS as a shell would split them; quote paths that may hold spaces).
inline CommandResult runQuarterturn(const std::string& args) {
    const std::string cmd = std::string(QT_BINARY) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf;
    while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    const int status = pclose(p);
    return CommandResult{WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

struct PlayerRun {
    int status;      // as std::system returns it
    std::string out; // stdout
    std::string err; // stderr
    /// Xvfb could not give the player a window: the caller skips rather than fails.
    bool noWindow() const {
        return status != 0 && err.find("cannot open a window") != std::string::npos;
    }
};

/// Why the windowed player cannot run here ("" when it can): no Xvfb, or a build without the
/// player (`play --help` answers there too, so the build says it, not the binary).
inline std::string playerUnavailable() {
    if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v Xvfb >/dev/null 2>&1") != 0)
        return "Xvfb is not installed";
#ifndef QT_PLAYER_BUILT
    return "built without the player";
#else
    return "";
#endif
}

/// `quarterturn play ARGS` in a 1280×720 Xvfb screen with dummy audio; its streams go through
/// files in `dir` (which must exist). Under the sanitizer build, leak checks stay off for the
/// windowed child alone: the display, D-Bus and GL driver libraries keep allocations until exit
/// (from modules they unload, so no suppression can name them); the engine and logic are
/// leak-checked by the headless tests.
inline PlayerRun runPlayerUnderXvfb(const std::string& args, const std::filesystem::path& dir) {
    const std::filesystem::path out = dir / "stdout", err = dir / "stderr";
    const std::string cmd =
        "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" SDL_AUDIODRIVER=dummy "
        "xvfb-run -a -s '-screen 0 1280x720x24' '" +
        std::string(QT_BINARY) + "' play " + args + " >'" + out.string() + "' 2>'" + err.string() +
        "'";
    const int status = std::system(cmd.c_str());
    auto slurp = [](const std::filesystem::path& p) {
        std::ifstream f(p);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    };
    return PlayerRun{status, slurp(out), slurp(err)};
}

} // namespace qt::test
