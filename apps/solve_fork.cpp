// Forked tries: pipe, fork, the child's JSON back, the child reaped. A child dies with its
// parent (a killed solver leaves no try running on), and the parent keeps its pulse while it
// waits.
#include "solve_fork.hpp"

#include "solve_pulse.hpp"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <poll.h>
#include <stdexcept>
#include <string>
#ifndef __EMSCRIPTEN__
#include <sys/prctl.h>
#endif
#include <sys/wait.h>
#include <unistd.h>

namespace qt::solve {

namespace {

void writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t w = write(fd, text.data() + done, text.size() - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return;
        done += std::size_t(w);
    }
}

/// Everything the child writes, with a pulse at least every half second of waiting.
std::string readAll(int fd) {
    std::string text;
    char buf[8192];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, 500);
        pulse();
        if (ready <= 0) continue; // a timeout, or a signal
        const ssize_t r = read(fd, buf, sizeof buf);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return text;
        text.append(buf, std::size_t(r));
    }
}

void reap(pid_t pid, int& status) {
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

std::optional<Json> inFork(const std::function<Json()>& work) {
    static bool available = true; // one failed fork (a process limit) ends the forking
    int fd[2];
    if (!available || pipe(fd) != 0) return std::nullopt;
    // Buffered output would otherwise be written twice, once by each process.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        close(fd[0]);
        close(fd[1]);
        available = false;
        return std::nullopt;
    }
    if (pid == 0) {
#ifndef __EMSCRIPTEN__ // (the web build has no fork: it never gets here)
        // The parent may have died between the fork and the request: then it is gone already.
        if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) _exit(1);
#else
        (void)parent;
#endif
        inForkedCopy();
        close(fd[0]);
        Json result;
        try {
            result = Json{{"ok", work()}};
        } catch (const std::exception& e) {
            result = Json{{"error", e.what()}};
        }
        writeAll(fd[1], result.dump());
        close(fd[1]);
        _exit(0); // no destructors and no flushes: what the copy holds belongs to the original
    }
    close(fd[1]);
    std::string text;
    int status = 0;
    try {
        text = readAll(fd[0]);
    } catch (...) {
        // Asked to stop (or out of time): the try is of no use any more.
        kill(pid, SIGKILL);
        close(fd[0]);
        reap(pid, status);
        throw;
    }
    close(fd[0]);
    reap(pid, status);
    const Json j = Json::parse(text, nullptr, false);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !j.is_object())
        throw std::runtime_error("a forked try ended abnormally");
    if (j.contains("error")) pulse(); // a stop asked of both says so as a stop, not a failure
    if (j.contains("error")) throw std::runtime_error(j["error"].get<std::string>());
    return j["ok"];
}

} // namespace qt::solve
