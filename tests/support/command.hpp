// Running the `quarterturn` command from a test: exit code and everything it printed.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace qt::test {

struct CommandResult {
    int code;        // exit code, -1 when it did not exit normally
    std::string out; // stdout and stderr together
};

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

} // namespace qt::test
