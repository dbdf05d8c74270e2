// Files the commands write: checked against the run's inputs, written through a fresh temporary
// file, renamed into place.
#include "output_file.hpp"

#include "content/json_text.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qt::runner {

namespace fs = std::filesystem;

namespace {

std::string errnoText(int err) {
    return std::strerror(err);
}

/// The folder a file named `p` goes in ("." for a bare name).
fs::path folderOf(const fs::path& p) {
    const fs::path parent = p.parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

} // namespace

OutputFile::OutputFile(fs::path target, const std::vector<fs::path>& inputs,
                       const std::string& what)
    : target_(std::move(target)), what_(what) {
    const std::string name = target_.string();
    if (name.empty()) throw LoadError(what_ + ": the file name is empty");
    // stat follows links: a link at the target that leads to an input is that input.
    struct stat out {};
    if (::stat(target_.c_str(), &out) == 0) {
        if (S_ISDIR(out.st_mode)) throw LoadError(name + ": is a folder, not a file");
        for (const fs::path& in : inputs) {
            struct stat st {};
            if (!in.empty() && ::stat(in.c_str(), &st) == 0 && st.st_dev == out.st_dev &&
                st.st_ino == out.st_ino)
                throw LoadError(name + ": is " + in.string() + ", an input of this run; the " +
                                what_ + " must go to another file");
        }
    }
    const fs::path folder = folderOf(target_);
    std::string tmpl = (folder / ("." + target_.filename().string() + ".tmp-XXXXXX")).string();
    fd_ = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd_ < 0)
        throw LoadError(name + ": cannot write the " + what_ + " in " + folder.string() + ": " +
                        errnoText(errno));
    temp_ = tmpl;
    // mkostemp makes it 0600; a script is no secret, so it gets what a plain new file gets.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd_, 0666 & ~mask);
}

OutputFile::~OutputFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!placed_ && !temp_.empty()) ::unlink(temp_.c_str());
}

bool OutputFile::failed(const std::string& why) {
    error_ = target_.string() + ": cannot write the " + what_ + ": " + why;
    return false;
}

bool OutputFile::write(const std::string& text) {
    if (fd_ < 0) return failed("it is already closed");
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return failed(n < 0 ? errnoText(errno) : "nothing was written");
        p += n;
        left -= std::size_t(n);
    }
    return true;
}

bool OutputFile::place() {
    if (placed_) return true;
    if (fd_ < 0) return failed("it is already closed");
    // rename replaces whatever the name held, a link included, and never opens it.
    if (::rename(temp_.c_str(), target_.c_str()) != 0) return failed(errnoText(errno));
    placed_ = true;
    return true;
}

bool OutputFile::finish(const std::string& text) {
    if (!write(text)) return false;
    if (::fsync(fd_) != 0 && errno != EINVAL) return failed(errnoText(errno));
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) return failed(errnoText(errno));
    if (placed_) return true;
    if (::rename(temp_.c_str(), target_.c_str()) != 0) return failed(errnoText(errno));
    placed_ = true;
    return true;
}

std::vector<fs::path> gameInputs(const GameFile& game) {
    std::vector<fs::path> out{game.path};
    for (const SceneEntry& s : game.scenes) out.emplace_back(s.path);
    return out;
}

} // namespace qt::runner
