// Kill -9 durability of the settings store: a writer process is killed at random moments while it
// flushes, and the file must always hold one complete state of its sequence, never a torn one.
#include "platform/settings.hpp"

#include <chrono>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace qt {
namespace {

namespace fs = std::filesystem;

// Enough keys that the file spans a few pages, so a writer that replaced it in place would be
// caught with it half written.
constexpr int kKeys = 400;

std::string keyName(int i) {
    return "key" + std::to_string(i);
}

// State n of the writer's sequence: every key is derived from n, so a mix of two states shows.
void writeState(SettingsStore& s, std::int32_t n) {
    s.set("n", n);
    for (int i = 0; i < kKeys; ++i) s.set(keyName(i), n * 7 + i);
}

// Which state `values` is, or -1 when it is not one complete state.
std::int64_t stateOf(const std::map<std::string, std::int32_t>& values) {
    auto it = values.find("n");
    if (it == values.end() || values.size() != kKeys + 1) return -1;
    const std::int32_t n = it->second;
    for (int i = 0; i < kKeys; ++i) {
        auto k = values.find(keyName(i));
        if (k == values.end() || k->second != n * 7 + i) return -1;
    }
    return n;
}

// Writes state after state; one byte on `progress` after each flush lets the parent pace its kills.
[[noreturn]] void writerLoop(const fs::path& dir, int progress) {
    try {
        SettingsStore s(dir);
        std::int32_t n = s.get("n", 0);
        for (;;) {
            writeState(s, ++n);
            if (!s.flush()) ::_exit(3);
            const char b = 1;
            if (::write(progress, &b, 1) != 1) ::_exit(5);
        }
    } catch (...) {
        ::_exit(4);
    }
}

TEST(SettingsDurability, KilledWriterNeverLeavesATornFile) {
    std::string tmpl = (fs::temp_directory_path() / "qt-settings-kill-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    const fs::path dir = tmpl;
    const fs::path file = dir / "settings.json";

    std::mt19937 rng(12345);
    std::int64_t last = 0;
    int midWrite = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            writerLoop(dir, fds[1]);
        }
        ::close(fds[1]);
        // Kill at a random moment of one flush cycle, measured on this machine (a sanitizer build
        // or a loaded machine writes many times slower than a plain one).
        char b;
        ASSERT_EQ(::read(fds[0], &b, 1), 1) << "the writer never completed a flush";
        const auto t0 = std::chrono::steady_clock::now();
        ASSERT_EQ(::read(fds[0], &b, 1), 1);
        const auto cycle = std::chrono::steady_clock::now() - t0;
        std::uniform_int_distribution<long long> within(
            0, std::chrono::duration_cast<std::chrono::microseconds>(cycle).count());
        std::this_thread::sleep_for(std::chrono::microseconds(within(rng)));
        ::kill(pid, SIGKILL);
        ::close(fds[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped by itself, status " << status;
        if (fs::exists(dir / ("settings.json.tmp-" + std::to_string(pid)))) ++midWrite;

        if (!fs::exists(file)) {
            ASSERT_EQ(last, 0) << "the file vanished after a complete write";
            continue;
        }
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const auto parsed = parseSettings(text.str());
        ASSERT_TRUE(parsed.has_value()) << "torn file:\n" << text.str().substr(0, 200);
        const std::int64_t n = stateOf(*parsed);
        ASSERT_GE(n, 1) << "not one complete state of the sequence";
        ASSERT_GE(n, last) << "an older state came back";
        last = n;

        // A fresh store reads it cleanly, and clears the dead writer's temporary file.
        std::vector<std::string> reports;
        SettingsStore check(dir, [&](const std::string& l) { reports.push_back(l); });
        ASSERT_TRUE(reports.empty()) << reports.front();
        ASSERT_EQ(stateOf(check.values()), n);
        for (const auto& e : fs::directory_iterator(dir))
            ASSERT_EQ(e.path().filename(), "settings.json") << "left behind";
    }
    const double secs =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    RecordProperty("killed_mid_write", midWrite);
    RecordProperty("states_written", static_cast<int>(last));
    std::cout << "[ info ] " << midWrite << " of 200 kills landed mid-write; " << last
              << " states written in " << secs << " s\n";
    EXPECT_GT(last, 20) << "the writer hardly ever got a write through; the test proves little";
    fs::remove_all(dir);
}

} // namespace
} // namespace qt
