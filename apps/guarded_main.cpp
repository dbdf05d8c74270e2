// The command's entry guard: standard streams, and the one message for what escapes.
#include "guarded_main.hpp"

#include <cerrno>
#include <exception>
#include <fcntl.h>
#include <iostream>
#include <unistd.h>

namespace qt {

namespace {
// A closed standard stream would hand its number to the next file opened (the settings file, say),
// and output meant for it would land there. Closed stdin and stderr are given /dev/null; a closed
// stdout is an output that cannot be written.
bool standardStreamsOpen() {
    for (int fd : {0, 2})
        if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF)
            if (::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY) != fd) return false;
    if (::fcntl(1, F_GETFD) < 0 && errno == EBADF) {
        std::cerr << "the output could not be written: standard output is closed\n";
        return false;
    }
    return true;
}
} // namespace

int guardedMain(int argc, char** argv, int (*dispatch)(int, char**)) {
    if (!standardStreamsOpen()) return 2;
    // Nothing a user gives may end the process with an abort: what escapes is one message.
    try {
        const int code = dispatch(argc, argv);
        // What a command printed and the stream refused (a full disk, /dev/full) is an answer
        // lost: never a success.
        if (!std::cout.flush()) {
            if (code != 2) std::cerr << "the output could not be written\n"; // else said already
            return 2;
        }
        return code;
    } catch (const std::exception& e) {
        std::cout.flush();
        std::cerr << "quarterturn: internal error: " << e.what() << '\n';
    } catch (...) {
        std::cout.flush();
        std::cerr << "quarterturn: internal error\n";
    }
    return 2;
}

} // namespace qt
