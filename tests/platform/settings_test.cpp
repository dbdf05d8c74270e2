// Tests of the settings store: persistence across restarts, no-op writes, corrupt and unreadable
// files, failing flushes, and the default data folder.
#include "platform/settings.hpp"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace qt {
namespace {

namespace fs = std::filesystem;

// Copies the raw bytes in binary mode, so comparisons also see line ends and control bytes. A path
// that cannot be opened gives an empty string, the same as an empty file, so a test that expects
// "" needs another check that the file exists.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The unnamed stream is destroyed at the end of the statement, so the text is written out and the
// file closed before the next line runs. The parent folder must exist already: a failed open is
// silent here.
void spit(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// Sorted because directory iteration has no fixed order. Callers compare the whole list, so a
// stray temporary or set-aside file fails them as well as a missing one. Throws if the folder does
// not exist.
std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Gives a test its own root folder but leaves the data folder inside it uncreated, so a test can
// see whether the store makes it. Reports from the stores opened through open() gather in one
// list, so their counts add up over a test unless it clears them.
class SettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the X's in this buffer, so it has to be writable, and it holds the real
        // folder name afterwards.
        std::string tmpl = (fs::temp_directory_path() / "qt-settings-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        root = tmpl;
        dir = root / "data";
    }
    void TearDown() override { fs::remove_all(root); }

    // Reads the current value of dir, so a test may point it elsewhere before calling. The
    // callback captures the fixture, so a store must not outlive the test.
    SettingsStore open() {
        return SettingsStore(dir, [this](const std::string& line) { reports.push_back(line); });
    }

    fs::path root, dir;
    std::vector<std::string> reports;
};

TEST_F(SettingsTest, ValuesSurviveARestartOfTheStore) {
    {
        // This store lives in its own block, so it is gone before the next one opens and the
        // values checked below must come from disk.
        auto s = open();
        EXPECT_EQ(s.get("Save"), std::nullopt);
        EXPECT_EQ(s.get("levelReached", 255), 255);
        s.set("Save", 3);
        // Both ends of the 32-bit range go through the text form and back, which would show a lost
        // sign or a narrower type.
        s.set("levelReached", INT32_MAX);
        s.set("boolIsSet", INT32_MIN);
        s.set("Save", 4); // the later write wins, even within one frame
        EXPECT_TRUE(s.dirty());
        EXPECT_TRUE(s.flush());
        EXPECT_FALSE(s.dirty());
    }
    auto s = open();
    EXPECT_EQ(s.get("Save"), 4);
    EXPECT_EQ(s.get("levelReached"), INT32_MAX);
    EXPECT_EQ(s.get("boolIsSet", 0), INT32_MIN);
    // Four calls to set, but "Save" was set twice, so three keys remain.
    EXPECT_EQ(s.values().size(), 3u);
    EXPECT_TRUE(reports.empty());
    // Deterministic text, so an unchanged state always writes the same bytes.
    EXPECT_EQ(
        slurp(s.file()),
        "{\n  \"Save\": 4,\n  \"boolIsSet\": -2147483648,\n  \"levelReached\": 2147483647\n}\n");
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"settings.json"});
}

TEST_F(SettingsTest, UnchangedWritesTouchNoDisk) {
    {
        auto s = open();
        // Asking with a default must not store that default: the flush after it still has nothing
        // to write.
        s.get("Save", 0);
        EXPECT_TRUE(s.flush());
        EXPECT_FALSE(fs::exists(dir)) << "an untouched store creates nothing";
        s.set("Save", 2);
        ASSERT_TRUE(s.flush());
    }
    // Inode and modification time together cover both ways of writing: replacing the file changes
    // the first, rewriting it in place changes the second.
    struct stat before {};
    ASSERT_EQ(::stat((dir / "settings.json").c_str(), &before), 0);

    auto s = open();
    s.set("Save", 2); // what is held already: every-frame writers do this
    EXPECT_FALSE(s.dirty());
    EXPECT_TRUE(s.flush());
    s.set("Save", 5);
    // The comparison is with the value held in memory, now 5, not with the 2 on disk, so this
    // counts as a second change.
    s.set("Save", 2); // changed and changed back still counts as a change
    EXPECT_TRUE(s.dirty());

    // Taken while the store is dirty but not flushed, so it also shows that set by itself leaves
    // the file alone.
    struct stat after {};
    ASSERT_EQ(::stat((dir / "settings.json").c_str(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);
    EXPECT_EQ(before.st_mtim.tv_sec, after.st_mtim.tv_sec);
}

TEST(SettingsParse, AcceptsOnlyAnObjectOfInt32s) {
    struct Case {
        const char* text;
        bool ok;
    };
    // The form of a number counts as well as its value: 1.0 and 1e3 are whole yet refused.
    // 2147483648 and -2147483649 each lie one step outside the range, and 18446744073709551616
    // does not fit in 64 bits either. An empty key and -0 pass, and so does white space around the
    // object, but other text after it does not.
    const Case cases[] = {
        {"{}", true},
        {" {\"a\": -2147483648, \"b\": 2147483647}\n\n", true},
        {"{\"a\": 0, \"\": -0}", true},
        {"", false},
        {" \n\t", false},
        {"garbage", false},
        {"{\"Save\": 3", false},
        {"{\"Save\": 3,}", false},
        {"{\"Save\": 1.5}", false},
        {"{\"Save\": 1.0}", false},
        {"{\"Save\": 1e3}", false},
        {"{\"Save\": \"3\"}", false},
        {"{\"Save\": true}", false},
        {"{\"Save\": null}", false},
        {"{\"Save\": 2147483648}", false},
        {"{\"Save\": -2147483649}", false},
        {"{\"Save\": 18446744073709551616}", false},
        {"{\"a\": {\"b\": 1}}", false},
        {"{\"a\": [1]}", false},
        {"[1, 2]", false},
        {"3", false},
        {"{\"a\": 1} x", false},
        {"{}{}", false},
        {"{\"a\": 1} // note", false},
    };
    for (const auto& c : cases) EXPECT_EQ(parseSettings(c.text).has_value(), c.ok) << c.text;

    EXPECT_EQ(parseSettings("{\"a\": 1, \"a\": 2}")->at("a"), 2) << "a repeated key takes the last";
    const std::map<std::string, std::int32_t> values{{"z", 1}, {"a", -7}, {"Save", 0}};
    // An optional equals a plain map only when it holds a value, so a failed parse fails here too.
    EXPECT_EQ(parseSettings(formatSettings(values)), values);
    EXPECT_EQ(formatSettings({}), "{}\n");
}

TEST_F(SettingsTest, CorruptFileIsSetAsideOnceWithItsBytesIntact) {
    // 4294967296 is 2 to the power 32, which would become 0 if cut to 32 bits instead of being
    // refused. The last kind is an empty file, which counts as corrupt, not as a store without
    // keys.
    const char* kinds[] = {"garbage\x01\xff",   "{\"Save\": 3",           "{\"Save\": 1.5}",
                           "{\"Save\": \"3\"}", "{\"Save\": 4294967296}", ""};
    for (const char* bytes : kinds) {
        SCOPED_TRACE(bytes);
        // Starting from an empty folder makes corrupt-1 the free name for each kind.
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path file = dir / "settings.json";
        spit(file, bytes);
        reports.clear();

        auto s = open();
        EXPECT_TRUE(s.values().empty());
        // Dropping the corrupt content is not a change to save, so no new file is due until a key
        // is set.
        EXPECT_FALSE(s.dirty());
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0], "settings file " + file.string() + " was corrupt; set aside as " +
                                  file.string() + ".corrupt-1");
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(slurp(dir / "settings.json.corrupt-1"), bytes);

        // The bad file has been moved away, so this start finds no settings file, which is not
        // worth a report.
        auto again = open();
        EXPECT_EQ(reports.size(), 1u) << "reported once, not on every start";
    }

    // A second corrupt file goes to the next free name and leaves the first one alone, also when
    // the numbers have a gap in them.
    spit(dir / "settings.json.corrupt-3", "older");
    // The last round of the loop left an empty corrupt-1, and corrupt-3 was just planted, so 2 is
    // the first free number.
    spit(dir / "settings.json", "{oops");
    auto s = open();
    EXPECT_EQ(slurp(dir / "settings.json.corrupt-1"), "");
    EXPECT_EQ(slurp(dir / "settings.json.corrupt-2"), "{oops");
    EXPECT_EQ(slurp(dir / "settings.json.corrupt-3"), "older");

    // The store then works from empty and writes a fresh good file beside the set-aside ones.
    s.set("Save", 6);
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(open().get("Save"), 6);
    // Also proves that corrupt-1 still exists, which reading it back as "" could not.
    EXPECT_EQ(namesIn(dir),
              (std::vector<std::string>{"settings.json", "settings.json.corrupt-1",
                                        "settings.json.corrupt-2", "settings.json.corrupt-3"}));
}

// Tests run as root, where permissions do not stop writes; a regular file where the data folder's
// parent should be does.
TEST_F(SettingsTest, FailedFlushKeepsValuesReportsOnceAndRetries) {
    fs::create_directories(root / "blocked");
    // Set before open(), so the store's folder lies below a regular file and cannot be created.
    dir = root / "blocked" / "sub" / "data";
    spit(root / "blocked" / "sub", "a file, not a folder");

    auto s = open();
    s.set("Save", 7);
    EXPECT_FALSE(s.flush());
    EXPECT_FALSE(s.flush());
    EXPECT_FALSE(s.flush());
    // Opening the store added nothing: a data folder that cannot be reached reads as having no
    // settings yet.
    ASSERT_EQ(reports.size(), 1u) << "a failure repeating every frame is said once";
    EXPECT_NE(reports[0].find("could not be written"), std::string::npos) << reports[0];
    EXPECT_TRUE(s.dirty());
    EXPECT_EQ(s.get("Save"), 7);

    fs::remove(root / "blocked" / "sub");
    // No set comes before this flush, so the 7 it writes is the value kept through the failures.
    EXPECT_TRUE(s.flush());
    EXPECT_FALSE(s.dirty());
    EXPECT_EQ(open().get("Save"), 7);

    // After a success the same kind of failure is news again. A folder in the file's place makes
    // the final rename fail; the temporary file must not be left behind.
    fs::remove(dir / "settings.json");
    fs::create_directories(dir / "settings.json");
    s.set("Save", 8);
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"settings.json"});
    EXPECT_TRUE(fs::is_directory(dir / "settings.json"));
}

TEST_F(SettingsTest, UnreadableFileIsLeftAloneUntilAChangeIsWritten) {
    const fs::path file = dir / "settings.json";
    // A folder under the settings file's name exists but cannot be read as a file, which also
    // works for root.
    fs::create_directories(file);
    // Content in the folder lets the end of the test show that it was neither emptied nor
    // replaced.
    spit(file / "keep", "x");

    auto s = open();
    ASSERT_EQ(reports.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the reason after the colon open.
    EXPECT_EQ(reports[0].rfind("settings file " + file.string() + " could not be read: ", 0), 0u)
        << reports[0];
    EXPECT_TRUE(s.values().empty());
    EXPECT_TRUE(s.flush()) << "nothing changed, nothing to write";

    s.set("Save", 1);
    EXPECT_FALSE(s.flush());
    // The earlier read failure does not silence the write failure: they are reported separately.
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_EQ(s.get("Save"), 1);
    EXPECT_EQ(slurp(file / "keep"), "x");
    // No corrupt-1 appears: what cannot be read is not treated as corrupt and is not renamed.
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"settings.json"});
}

TEST(SettingsDataDir, FollowsXdgThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* want;
    };
    // An absolute XDG_DATA_HOME wins. Unset, empty or relative, it gives way to HOME, and when
    // HOME is unset or empty too, the result is a folder relative to the working directory.
    const Case cases[] = {
        {"/x/data", "/home/u", "/x/data/quarterturn"},
        {nullptr, "/home/u", "/home/u/.local/share/quarterturn"},
        {"", "/home/u", "/home/u/.local/share/quarterturn"},
        {"relative/data", "/home/u", "/home/u/.local/share/quarterturn"},
        {nullptr, nullptr, ".quarterturn-data"},
        {nullptr, "", ".quarterturn-data"},
    };
    // Copies the text, since the pointer from getenv may not survive a later setenv, and keeps
    // unset apart from empty.
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto put = [](const char* name, const char* v) {
        if (v)
            ::setenv(name, v, 1);
        else
            ::unsetenv(name);
    };
    const auto xdg = saved("XDG_DATA_HOME"), home = saved("HOME");
    for (const auto& c : cases) {
        put("XDG_DATA_HOME", c.xdg);
        put("HOME", c.home);
        // EXPECT rather than ASSERT, because an early return would skip restoring the environment
        // for later tests in this process.
        EXPECT_EQ(defaultDataDir(), fs::path(c.want))
            << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
    put("XDG_DATA_HOME", xdg ? xdg->c_str() : nullptr);
    put("HOME", home ? home->c_str() : nullptr);
}

} // namespace
} // namespace qt
