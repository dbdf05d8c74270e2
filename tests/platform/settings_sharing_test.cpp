// Two processes on one data folder: each flush locks the folder, takes what the other wrote for
// the keys it did not change itself, and writes the union, so no process's key silently reverts.
#include "platform/settings.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace qt {
namespace {

namespace fs = std::filesystem;

class SettingsSharing : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "qt-sharing-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(SettingsSharing, EachStoreKeepsTheKeysTheOtherChanged) {
    SettingsStore a(dir), b(dir);
    a.set("music", 1);
    ASSERT_TRUE(a.flush());
    b.set("Save", 2); // b read the folder before a wrote "music"
    ASSERT_TRUE(b.flush());
    EXPECT_EQ(SettingsStore(dir).values(),
              (std::map<std::string, std::int32_t>{{"Save", 2}, {"music", 1}}));
    EXPECT_EQ(b.get("music"), 1) << "a flush takes in what the other process wrote";

    // The same key changed by both: the later flush wins; the other key stays.
    a.set("Save", 5);
    ASSERT_TRUE(a.flush());
    b.set("Save", 6);
    ASSERT_TRUE(b.flush());
    EXPECT_EQ(SettingsStore(dir).values(),
              (std::map<std::string, std::int32_t>{{"Save", 6}, {"music", 1}}));
}

// Real processes writing at once, every write a flush: without the lock and the merge most of one
// side's keys were lost.
TEST_F(SettingsSharing, TwoProcessesWritingAtOnceLoseNothing) {
    constexpr int kKeys = 60;
    std::vector<pid_t> children;
    for (int side = 0; side < 2; ++side) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            SettingsStore s(dir);
            int code = 0;
            for (int i = 0; i < kKeys; ++i) {
                s.set("side" + std::to_string(side) + "." + std::to_string(i), i);
                // A lock held past the store's short wait fails that flush; the next one retries.
                int tries = 0;
                while (!s.flush() && ++tries < 200) ::usleep(10000);
                if (tries == 200) code = 1;
            }
            ::_exit(code);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a flush failed";
    }
    const SettingsStore after(dir);
    EXPECT_EQ(after.values().size(), std::size_t(2 * kKeys));
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < kKeys; ++i)
            EXPECT_EQ(after.get("side" + std::to_string(side) + "." + std::to_string(i)), i);
}

} // namespace
} // namespace qt
