// Input of the wrong kind rather than the wrong value: a folder, a named pipe or a device where a
// file goes, output that cannot be written, a missing temporary folder, keys given twice, a quality
// index outside its list, and bytes a text editor does not show. Each is refused with one message
// that says what it is (exit 2 from the runner), never a hang, a silent empty run or an abort.
#include "content/game_file.hpp"
#include "content/json_text.hpp"

#include "support/command.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace qt;
namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

class OddInput : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("qt-odd-input-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        scene = write("s.json", R"({"name": "s", "objects": [{"id": "A"}]})");
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
        return (dir / name).string();
    }
    // Exit code of a shell command line (for redirections runQuarterturn cannot express).
    static int shell(const std::string& line) {
        const int status = std::system(line.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static std::string slurp(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir;
    std::string scene;
};

TEST_F(OddInput, FoldersPipesAndDevicesAreNamedAsWhatTheyAre) {
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_directories(dir / "folder");
    const std::string game = write("game.json", R"({"scenes": ["fifo"]})");
    const std::string big = write("big.json", R"({"name": "big", "objects": []})");
    fs::resize_file(big, std::uintmax_t(200) << 20); // sparse: refused before it is read
    struct Case {
        std::string args, message;
    } cases[] = {
        {"run " + scene + " --script " + dir.string(), "is a folder, not a file"},
        {"run " + scene + " --script " + (dir / "fifo").string(), "is a named pipe (FIFO)"},
        {"run " + scene + " --script /dev/zero", "/dev/zero: is a device, not a file"},
        {"test " + (dir / "folder").string(), "is a folder, not a file"},
        {"run " + (dir / "folder").string(), "folder: is a folder, not a file"},
        {"run " + (dir / "fifo").string(), "fifo: is a named pipe (FIFO), not a file"},
        {"run /dev/null", "/dev/null: is a device, not a file"},
        {"run " + big, "big.json: is 200 MiB; a file the game reads may be at most 64 MiB"},
        {"run " + scene + " --script " + big, "is 200 MiB; a file the game reads may be at most"},
        // A scene of the build list that is a pipe: the game loads, its first scene is refused.
        {"run " + game, "fifo: is a named pipe (FIFO), not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const test::CommandResult r = test::runQuarterturn(c.args);
        EXPECT_EQ(r.code, 2) << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    }
}

TEST_F(OddInput, OutputThatCannotBeWrittenExitsNonZero) {
    const std::string bin = QT_BINARY, err = (dir / "err").string();
    const std::string run = "'" + bin + "' run " + scene + " 2>" + err;
    EXPECT_EQ(shell(run + " >/dev/null"), 0) << slurp(err);
    EXPECT_EQ(shell(run + " >/dev/full"), 2);
    EXPECT_NE(slurp(err).find("the output could not be written"), std::string::npos) << slurp(err);
    EXPECT_EQ(shell(run + " >&-"), 2);
    EXPECT_NE(slurp(err).find("standard output is closed"), std::string::npos) << slurp(err);
    // A long run stops at the first failed frame instead of playing to the end into nothing.
    write("long.script", "frames 100000000\n");
    EXPECT_EQ(shell(run + " --script " + (dir / "long.script").string() + " >/dev/full"), 2);
}

// Every other command too: the answer it printed and the stream refused is never a success
// (solve and types exited 0 with it lost).
TEST_F(OddInput, EveryCommandExitsNonZeroWhenItsOutputIsLost) {
    const std::string bin = QT_BINARY, err = (dir / "err").string();
    const std::string level = fs::path(QT_SOURCE_DIR) / "tests/apps/solve/dead_end.scene.json";
    const std::string script = write("t.script", "#! run s.json\nframes 1\ninspect @A position\n");
    for (const std::string& args : {"solve " + level, "solve " + level + " --first", "types"s,
                                    "types --markdown"s, "test " + script, "--help"s}) {
        SCOPED_TRACE(args);
        EXPECT_EQ(shell("'" + bin + "' " + args + " >/dev/null 2>" + err), 0) << slurp(err);
        EXPECT_EQ(shell("'" + bin + "' " + args + " >/dev/full 2>" + err), 2);
        EXPECT_NE(slurp(err).find("the output could not be written"), std::string::npos)
            << slurp(err);
    }
}

TEST_F(OddInput, AMissingTemporaryFolderMattersOnlyWithoutADataDir) {
    const std::string bin = QT_BINARY, err = (dir / "err").string();
    const std::string env = "TMPDIR=" + (dir / "no-such-folder").string() + " '" + bin + "' run ";
    EXPECT_EQ(
        shell(env + scene + " --data-dir " + (dir / "data").string() + " >/dev/null 2>" + err), 0)
        << slurp(err);
    EXPECT_EQ(shell(env + scene + " >/dev/null 2>" + err), 2);
    EXPECT_NE(slurp(err).find("cannot make a temporary data folder"), std::string::npos)
        << slurp(err);
}

TEST_F(OddInput, KeysGivenTwiceAreRefusedWithKeyAndPlace) {
    struct Case {
        const char* text;
        const char* message; // nullptr: accepted
    } cases[] = {
        {R"({"id": "A", "id": "B"})", "f.json:1:13: duplicate key \"id\" in one object"},
        {"{\"objects\": [\n  {\"id\": \"A\",\n   \"position\": [0, 0, 0], \"position\": [1, 1, "
         "1]}]}",
         "f.json:3:27: duplicate key \"position\""},
        {R"({"id": 1, "\u0069d": 2})",
         "duplicate key \"id\""},                   // the same key, spelled with an escape
        {R"([{"id": "A"}, {"id": "B"}])", nullptr}, // one key per object
        {R"({"a": {"a": {"a": 1}}, "b": "\"a\": 1, \"a\": 2"})", nullptr}, // nested; inside strings
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (!c.message) {
            EXPECT_NO_THROW(parseJsonText(c.text, "f.json"));
            continue;
        }
        try {
            parseJsonText(c.text, "f.json");
            ADD_FAILURE() << "accepted";
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST_F(OddInput, GameFileQualityMustNameALevel) {
    struct Case {
        const char* extra;
        bool ok;
    } cases[] = {
        {R"("quality": 3000000000)", false},
        {R"("quality": -5)", false},
        {R"("quality": 3)", false}, // three levels by default: 0 to 2
        {R"("quality": 2)", true},
        {R"("quality": 2, "qualityLevels": ["Low", "High"])", false},
        {R"("qualityLevels": ["Low", "High"], "quality": 1)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra);
        const std::string file =
            write("g.json", std::string(R"({"scenes": ["s.json"], )") + c.extra + "}");
        if (c.ok) {
            EXPECT_NO_THROW(loadGameFile(file));
            continue;
        }
        try {
            loadGameFile(file);
            ADD_FAILURE() << "accepted";
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find("/quality: expected a quality index"),
                      std::string::npos)
                << e.what();
        }
    }
}

TEST_F(OddInput, HiddenBytesInAScriptAreNamed) {
    struct Case {
        std::string script, message;
    } cases[] = {
        {"\xEF\xBB\xBF"
         "frames 1\n",
         "t.script:1: a UTF-8 byte-order mark (EF BB BF) starts the script"},
        {"\xFF\xFE"
         "f\0r\0"s,
         "t.script:1: a UTF-16 byte-order mark (FF FE)"},
        {"frames 1\nfra\0mes 1\nexpect scene.index == 7\n"s,
         "t.script:2: control byte 0x00 at column 4"},
        {"frames 1 \x1b[31m\n", "t.script:1: control byte 0x1B at column 10"},
        // Not UTF-8: a stray byte, a cut sequence, an overlong form, a surrogate (a load by such a
        // name ended the run with an uncaught exception when its line was printed).
        {"setting Save 4\nload \xFF\xFF"
         "0\n",
         "t.script:2: invalid UTF-8 byte 0xFF at column 6"},
        {"setting Sa\xC3ve 1\n", "t.script:1: invalid UTF-8 byte 0xC3 at column 11"},
        {"load \xC0\xAF\n", "t.script:1: invalid UTF-8 byte 0xC0 at column 6"},
        {"load \xED\xA0\x80\n", "t.script:1: invalid UTF-8 byte 0xED at column 6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const std::string s = write("t.script", c.script);
        for (const std::string& args : {"run " + scene + " --script " + s, "test " + s}) {
            const test::CommandResult r = test::runQuarterturn(args);
            EXPECT_EQ(r.code, 2) << r.out;
            EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
            EXPECT_EQ(r.out.find("\"scene\""), std::string::npos) << "nothing runs: " << r.out;
        }
    }
    // UTF-8 text itself is fine, in a comment and in a quoted text.
    const std::string s = write("t.script", "# caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB2\n"
                                            "frames 1\nexpect nolog \"d\xC3\xA9j\xC3\xA0\"\n");
    const test::CommandResult r = test::runQuarterturn("run " + scene + " --script " + s);
    EXPECT_EQ(r.code, 0) << r.out;
}

} // namespace
