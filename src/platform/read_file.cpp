// Reading a whole regular file with plain POSIX calls.
#include "platform/read_file.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qt {

namespace {
std::string notAFile(mode_t mode) {
    if (S_ISDIR(mode)) return "is a folder, not a file";
    if (S_ISFIFO(mode)) return "is a named pipe (FIFO), not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
    if (S_ISSOCK(mode)) return "is a socket, not a file";
    return "is not a regular file";
}

std::string tooLarge(off_t size) {
    const auto mib = [](double bytes) { return std::to_string(long(bytes / (1 << 20) + 0.5)); };
    return "is " + mib(double(size)) + " MiB; a file the game reads may be at most " +
           mib(double(kMaxReadFileBytes)) + " MiB";
}

std::string cannotRead(int err) {
    return std::string("cannot read the file: ") + std::strerror(err);
}
} // namespace

std::optional<std::string> readRegularFile(const std::filesystem::path& path, std::string& out) {
    // Non-blocking, so that opening a FIFO with no writer returns at once; the type is checked on
    // the open descriptor, so nothing can be swapped in between the check and the read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return cannotRead(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        return cannotRead(err);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return notAFile(st.st_mode);
    }
    // Refused before a byte is read: a 200 MB level froze the player's window for seconds and
    // took gigabytes to parse. (The read below stops at the limit too, should the file grow.)
    if (st.st_size > kMaxReadFileBytes) {
        ::close(fd);
        return tooLarge(st.st_size);
    }
    // Straight into one string of the file's size: a level's text is held once, not twice.
    out.reserve(out.size() + static_cast<std::size_t>(st.st_size));
    char buf[65536];
    long long got = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            return cannotRead(err);
        }
        out.append(buf, static_cast<std::size_t>(n));
        got += n;
        if (got > kMaxReadFileBytes) {
            ::close(fd);
            return tooLarge(off_t(got));
        }
    }
    ::close(fd);
    return std::nullopt;
}

} // namespace qt
