// The last settings flush, as a process ends: another process holding the data folder's lock past
// a frame's half-second wait made the last change vanish while the run exited 0. At exit the
// store waits a few seconds; still locked out, the command says so and exits non-zero.
#include "support/command.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string slurp(const fs::path& p) {
    std::ifstream f(p);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

class SettingsAtExit : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("qt-settings-exit-" + std::to_string(::getpid()));
        fs::create_directories(dir / "data");
        std::ofstream(dir / "s.json") << R"({"name": "s", "objects": [{"id": "A"}]})";
        // The change comes in the run's last frame: only the exit flush can write it.
        std::ofstream(dir / "t.script") << "frames 1\nsetting Save 7\n";
        std::ofstream(dir / "data/settings.json") << "{\"Save\": 1}\n";
        // Not inherited: the run must not hold it too.
        lock = ::open((dir / "data").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(lock, 0);
        ASSERT_EQ(::flock(lock, LOCK_EX), 0); // another process's flush, taking its time
    }
    void TearDown() override {
        if (lock >= 0) ::close(lock);
        fs::remove_all(dir);
    }
    qt::test::CommandResult run() {
        return qt::test::runQuarterturn("run '" + (dir / "s.json").string() + "' --script '" +
                                        (dir / "t.script").string() + "' --data-dir '" +
                                        (dir / "data").string() + "'");
    }
    fs::path dir;
    int lock = -1;
};

TEST_F(SettingsAtExit, ALockHeldPastAFramesWaitIsWaitedFor) {
    std::thread release([this] {
        std::this_thread::sleep_for(1500ms);
        ::close(lock);
        lock = -1;
    });
    const auto r = run();
    release.join();
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(slurp(dir / "data/settings.json"), "{\n  \"Save\": 7\n}\n") << r.out;
}

TEST_F(SettingsAtExit, AChangeThatCannotBeWrittenIsSaidAndTheRunFails) {
    const auto r = run(); // the lock is held until the run has ended
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.out.find("could not be written: cannot lock folder"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("the last changes are lost"), std::string::npos) << r.out;
    EXPECT_EQ(slurp(dir / "data/settings.json"), "{\"Save\": 1}\n");
}

} // namespace
