// The settings store: in-memory integers by key, written to <dir>/settings.json by atomic replace.
#include "platform/settings.hpp"

#include "platform/read_file.hpp"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qt {

namespace fs = std::filesystem;

namespace {

const std::string kFileName = "settings.json";
const std::string kTempPrefix = "settings.json.tmp-";

std::string errnoText(int err) {
    return std::strerror(err);
}

// Write all of `text` to `fd`, riding over short writes and interrupts.
bool writeAll(int fd, const std::string& text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Rename without replacing an existing target: a set-aside file must never be overwritten.
// Returns 0 or the errno; EEXIST when `to` is taken.
int renameNoReplace(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
    // (No renameat2 in the web build's C library: its in-memory files have one writer anyway.)
    // The filesystem cannot do it atomically; a check first is as good as we get there.
    std::error_code ec;
    if (fs::exists(fs::symlink_status(to, ec))) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Temporary files left by a writer that died between creating and renaming them. A file whose
// writer still runs (another instance on the same folder) is left alone.
void removeStaleTemps(const fs::path& dir) {
    std::error_code ec;
    fs::directory_iterator it(dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(kTempPrefix, 0) != 0) continue;
        char* rest = nullptr;
        const long pid = std::strtol(name.c_str() + kTempPrefix.size(), &rest, 10);
        // settings.json.tmp-PID-XXXXXX (and the older settings.json.tmp-PID)
        if (pid <= 0 || pid > INT_MAX || (*rest != '\0' && *rest != '-')) continue;
        if (pid == ::getpid()) continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        std::error_code rm;
        fs::remove(it->path(), rm);
    }
}

// Holds an exclusive lock on the data folder while the settings file is read, merged and replaced,
// so that two processes on one folder take turns. A writer holds it for one small write; a lock
// still held after a short wait fails this flush (the next one tries again) rather than stall a
// frame. At exit there is no next flush: that one waits longer.
constexpr int kFrameLockTries = 100; // half a second
constexpr int kExitLockTries = 1000; // five seconds
class FolderLock {
  public:
    /// Waits up to `tries` × 5 ms for the lock.
    FolderLock(const fs::path& dir, int tries) {
        fd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0) {
            err_ = errno;
            return;
        }
        for (int i = 0; i < tries; ++i) {
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
            if (errno != EWOULDBLOCK && errno != EINTR) break;
            ::usleep(5000);
        }
        err_ = errno;
        ::close(fd_);
        fd_ = -1;
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_); // closing releases the lock
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool held() const { return fd_ >= 0; }
    int error() const { return err_; }

  private:
    int fd_ = -1;
    int err_ = 0;
};

// While SIGXFSZ is blocked in this thread, a write past the file size limit (ulimit -f) fails with
// EFBIG instead of killing the process; the signal it raised is taken back before unblocking.
class FileSizeSignalHeld {
  public:
    FileSizeSignalHeld() {
        sigemptyset(&set_);
        sigaddset(&set_, SIGXFSZ);
        ::pthread_sigmask(SIG_BLOCK, &set_, &old_);
    }
    ~FileSizeSignalHeld() {
        const timespec now{0, 0};
        while (::sigtimedwait(&set_, nullptr, &now) == SIGXFSZ) {
        }
        ::pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }
    FileSizeSignalHeld(const FileSizeSignalHeld&) = delete;
    FileSizeSignalHeld& operator=(const FileSizeSignalHeld&) = delete;

  private:
    sigset_t set_, old_;
};

} // namespace

SettingsStore::SettingsStore(fs::path dir, std::function<void(const std::string&)> report)
    : dir_(std::move(dir)), file_(dir_ / kFileName), report_(std::move(report)) {
    load();
}

void SettingsStore::load() {
    removeStaleTemps(folder());
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(file_, ec))) return; // fresh install, or no folder yet
    std::string text;
    if (auto why = readRegularFile(file_, text)) {
        // Left in place: it may be fine once readable again, and is replaced only by a flush.
        say("settings file " + file_.string() + " could not be read: " + *why + "; starting empty");
        return;
    }
    if (auto parsed = parseSettings(text)) {
        values_ = std::move(*parsed);
        return;
    }
    setAside("corrupt");
}

void SettingsStore::setAside(const std::string& why) {
    for (int n = 1; n < 1000000; ++n) {
        fs::path target = file_;
        target += ".corrupt-" + std::to_string(n);
        const int err = renameNoReplace(file_, target);
        if (err == EEXIST) continue;
        if (err == 0) {
            say("settings file " + file_.string() + " was " + why + "; set aside as " +
                target.string());
        } else {
            say("settings file " + file_.string() + " was " + why +
                " and could not be set aside: " + errnoText(err) + "; starting empty");
        }
        return;
    }
    say("settings file " + file_.string() + " was " + why +
        " and could not be set aside: no free name; starting empty");
}

std::optional<std::int32_t> SettingsStore::get(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void SettingsStore::set(const std::string& key, std::int32_t value) {
    auto [it, added] = values_.try_emplace(key, value);
    if (!added) {
        if (it->second == value) return;
        it->second = value;
    }
    changed_.insert(key);
    dirty_ = true;
}

void SettingsStore::mergeFromDisk() {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(file_, ec))) return;
    std::string text;
    // An unreadable file (a folder in its place) is reported when the rename onto it fails.
    if (readRegularFile(file_, text)) return;
    auto disk = parseSettings(text);
    if (!disk) {
        setAside("corrupt");
        return;
    }
    // Keys another process wrote since we read them are taken; keys changed here win.
    for (auto& [key, value] : *disk)
        if (!changed_.count(key)) values_[key] = value;
}

bool SettingsStore::fail(const std::string& what, int err) {
    std::string line = "settings file " + file_.string() + " could not be written: " + what;
    if (err != 0) line += ": " + errnoText(err);
    // A full disk fails every frame; say so once, not sixty times a second.
    if (line != lastFailure_) {
        say(line);
        lastFailure_ = std::move(line);
    }
    return false;
}

bool SettingsStore::flush() {
    return write(kFrameLockTries);
}

bool SettingsStore::flushBeforeExit() {
    if (write(kExitLockTries)) return true;
    lastUnsaved_ = lastFailure_ + "; the last changes are lost";
    say(lastUnsaved_);
    return false;
}

bool SettingsStore::write(int lockTries) {
    if (!dirty_) return true;

    if (!dir_.empty()) {
        std::error_code ec;
        fs::create_directories(dir_, ec);
        if (ec) return fail("cannot create folder " + dir_.string() + ": " + ec.message(), 0);
    }

    const FolderLock lock(folder(), lockTries);
    if (!lock.held()) return fail("cannot lock folder " + folder().string(), lock.error());
    mergeFromDisk();

    const std::string text = formatSettings(values_);
    // A fresh name made with O_EXCL: never a file or link planted in the folder under a known name.
    std::string name = (dir_ / (kTempPrefix + std::to_string(::getpid()) + "-XXXXXX")).string();
    const FileSizeSignalHeld sizeSignal;
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return fail("cannot create a temporary file in " + folder().string(), errno);
    const fs::path temp = name;
    auto abandon = [&](const std::string& what, int err) {
        ::unlink(temp.c_str());
        return fail(what, err);
    };
    if (!writeAll(fd, text)) {
        int err = errno;
        ::close(fd);
        return abandon("write", err);
    }
    // The data must be on disk before the rename makes it the file; otherwise a crash could
    // leave a renamed but empty file.
    if (::fsync(fd) != 0) {
        int err = errno;
        ::close(fd);
        return abandon("fsync", err);
    }
    if (::close(fd) != 0) return abandon("close", errno);
    if (::rename(temp.c_str(), file_.c_str()) != 0) return abandon("rename", errno);

    // Make the rename itself durable. The new file is already in place and complete, so a folder
    // that cannot be synced (some filesystems refuse) is no reason to write it again.
    int dfd = ::open(folder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }

    dirty_ = false;
    changed_.clear();
    ++writes_;
    lastFailure_.clear();
    return true;
}

std::optional<std::map<std::string, std::int32_t>> parseSettings(const std::string& text) {
    // Non-throwing parse; strict, so trailing garbage and comments are rejected.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    std::map<std::string, std::int32_t> out;
    for (const auto& [key, v] : doc.items()) {
        if (!v.is_number_integer()) return std::nullopt;
        std::int64_t n;
        if (v.is_number_unsigned()) {
            const auto u = v.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(INT32_MAX)) return std::nullopt;
            n = static_cast<std::int64_t>(u);
        } else {
            n = v.get<std::int64_t>();
            if (n < INT32_MIN || n > INT32_MAX) return std::nullopt;
        }
        out[key] = static_cast<std::int32_t>(n);
    }
    return out;
}

std::string formatSettings(const std::map<std::string, std::int32_t>& values) {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, v] : values) doc[key] = v;
    return doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

fs::path defaultDataDir() {
    // Relative XDG paths are to be ignored, per the base-directory convention.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return fs::path(xdg) / "quarterturn";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "quarterturn";
    return fs::path(".quarterturn-data");
}

} // namespace qt
