// A full disk while settings are saved: the write fails, the file on disk keeps its last complete
// values, the values stay in memory, the failure is said once (not every frame) and the next save
// after space comes back writes them. Two ways to fill the disk: a tiny tmpfs mounted for the test
// (needs root; skipped otherwise), and a file size limit, which shows the failing write() path on
// any machine. Links planted at the temporary file's name are never followed.
#include "platform/engine.hpp"
#include "platform/settings.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace qt;
namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

/// Fill the filesystem holding `dir` until a write fails with ENOSPC.
void fill(const fs::path& file) {
    FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    const std::string block(512, 'x');
    while (std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
    }
    std::fclose(f);
}

class FullDisk : public ::testing::Test {
  protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("qt-full-disk-" + std::to_string(::getpid()));
        fs::create_directories(root / "mnt");
    }
    void TearDown() override {
        if (mounted) ::umount2((root / "mnt").c_str(), MNT_DETACH);
        fs::remove_all(root);
    }
    fs::path root;
    bool mounted = false;
};

TEST_F(FullDisk, TinyFilesystemKeepsTheOldFileAndRetriesWhenThereIsRoom) {
    const fs::path mnt = root / "mnt";
    if (::mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=16k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    mounted = true;
    const fs::path data = mnt / "data";

    std::vector<std::string> reports;
    auto engine = std::make_unique<Engine>(EngineConfig{{1280, 720}, data, 0});
    SettingsStore store(data, [&](const std::string& l) { reports.push_back(l); });
    store.set("Save", 1);
    ASSERT_TRUE(store.flush());
    const std::string saved = slurp(data / "settings.json");

    fill(mnt / "filler");
    // More than the few bytes left: two hundred keys make a file of some kilobytes.
    for (int i = 0; i < 200; ++i) store.set("progress.level" + std::to_string(i), i);
    store.set("Save", 2);
    for (int frame = 0; frame < 60; ++frame) EXPECT_FALSE(store.flush());
    ASSERT_EQ(reports.size(), 1u) << "a disk full for a second is said once";
    EXPECT_NE(reports[0].find("No space left on device"), std::string::npos) << reports[0];
    EXPECT_EQ(slurp(data / "settings.json"), saved) << "the last complete file stays";
    EXPECT_EQ(namesIn(data), std::vector<std::string>{"settings.json"}) << "no partial temp file";
    EXPECT_EQ(store.get("Save"), 2);
    EXPECT_TRUE(store.dirty());
    EXPECT_EQ(SettingsStore(data).get("Save"), 1) << "a restart now reads the old values";

    // The engine's own store meets the same disk at the end of every frame and goes on.
    engine->settings().set("music", 0);
    for (int i = 0; i < 30; ++i) engine->step(1.0f / 60);
    std::size_t said = 0;
    for (const auto& l : engine->log().take())
        said += l.text.find("could not be written") != std::string::npos;
    EXPECT_EQ(said, 1u);
    EXPECT_EQ(engine->time().frame, 30);

    fs::remove(mnt / "filler");
    ASSERT_TRUE(store.flush());
    EXPECT_FALSE(store.dirty());
    SettingsStore again(data);
    EXPECT_EQ(again.get("Save"), 2);
    EXPECT_EQ(again.get("progress.level199"), 199);
    engine.reset();
}

// A file size limit (ulimit -f) below the new file's size: the write fails with EFBIG like any
// other I/O error instead of SIGXFSZ killing the process. Run in a child, whose limit and death
// cannot touch the test runner.
TEST_F(FullDisk, FileSizeLimitFailsTheWriteLikeAnyOtherError) {
    const fs::path data = root / "data";
    {
        SettingsStore store(data);
        store.set("Save", 1);
        ASSERT_TRUE(store.flush());
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit limit{256, 256};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(10);
        std::vector<std::string> reports;
        SettingsStore store(data, [&](const std::string& l) { reports.push_back(l); });
        for (int i = 0; i < 100; ++i) store.set("progress.level" + std::to_string(i), i);
        int code = 0;
        for (int frame = 0; frame < 3; ++frame)
            if (store.flush()) code = 11;
        if (reports.size() != 1)
            code = 12;
        else if (reports[0].find("File too large") == std::string::npos)
            code = 13;
        if (store.get("progress.level99") != 99) code = 14;
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: no limit, 11: a flush succeeded, 12: not said once, "
                                         "13: not EFBIG, 14: values lost";
    EXPECT_EQ(SettingsStore(data).values(), (std::map<std::string, std::int32_t>{{"Save", 1}}));
    EXPECT_EQ(namesIn(data), std::vector<std::string>{"settings.json"}) << "no temporary file left";
}

// Someone who can write the data folder plants links where the temporary file could go: at the
// name older versions used, and at the file itself. Neither is followed: what they name is never
// opened for writing.
TEST_F(FullDisk, PlantedLinksAreNeverFollowed) {
    const fs::path data = root / "data", victim = root / "victim";
    std::ofstream(victim) << "precious";
    SettingsStore store(data);
    store.set("Save", 1);
    ASSERT_TRUE(store.flush());
    const fs::path oldTemp = data / ("settings.json.tmp-" + std::to_string(::getpid()));
    fs::create_symlink(victim, oldTemp);
    fs::create_symlink("/dev/full",
                       data / ("settings.json.tmp-" + std::to_string(::getpid()) + "-XXXXXX"));
    store.set("Save", 2);
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(slurp(victim), "precious");
    EXPECT_TRUE(fs::is_symlink(oldTemp));
    EXPECT_FALSE(fs::is_symlink(data / "settings.json"));
    EXPECT_EQ(SettingsStore(data).get("Save"), 2);

    // A link in the file's own place is replaced by the new file, not written through.
    fs::remove(data / "settings.json");
    fs::create_symlink(victim, data / "settings.json");
    store.set("Save", 3);
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(slurp(victim), "precious");
    EXPECT_FALSE(fs::is_symlink(data / "settings.json"));
    EXPECT_EQ(SettingsStore(data).get("Save"), 3);
}

} // namespace
