// quarterturn solve against careless and hostile use: arguments `run` would refuse, an --out that
// is one of its inputs or a link, a level that never rests (a clock counting for ever: every state
// is new and every action waits its whole cap), and a solver stopped by a signal or killed.
#include "support/command.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <pty.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path kLevel = fs::path(QT_SOURCE_DIR) / "tests/apps/solve/dead_end.scene.json";
/// dead_end with a DebugScript, whose timeMoving counts the level's time for ever.
const fs::path kRestless = fs::path(QT_SOURCE_DIR) / "tests/apps/solve/restless.scene.json";

std::string slurp(const fs::path& p) {
    std::ifstream f(p);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

/// Start `quarterturn solve ARGS...` with TMPDIR set; its streams go to `log`.
pid_t startSolve(const std::vector<std::string>& args, const fs::path& tmp, const fs::path& log) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("TMPDIR", tmp.c_str(), 1);
        std::vector<std::string> all{QT_BINARY, "solve"};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (FILE* f = std::fopen(log.c_str(), "w")) {
            ::dup2(fileno(f), 1);
            ::dup2(fileno(f), 2);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

/// Wait (at most `limit`) until `ready` holds.
template <class F> bool waitUntil(F ready, std::chrono::seconds limit = 20s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!ready()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

/// The pids whose parent is `parent` (from /proc).
std::vector<pid_t> childrenOf(pid_t parent) {
    std::vector<pid_t> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/proc", ec)) {
        const std::string name = e.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::string stat = slurp(e.path() / "stat");
        const auto close = stat.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(stat.substr(close + 2));
        char state = 0;
        long ppid = 0;
        rest >> state >> ppid;
        if (ppid == parent && state != 'Z') out.push_back(pid_t(std::stol(name)));
    }
    return out;
}

bool alive(pid_t pid) {
    const std::string stat = slurp("/proc/" + std::to_string(pid) + "/stat");
    const auto close = stat.rfind(')');
    return close != std::string::npos && stat.size() > close + 2 && stat[close + 2] != 'Z';
}

class SolveBounds : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("qt-solve-bounds-" + std::to_string(::getpid()));
        fs::create_directories(dir / "tmp");
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(SolveBounds, ArgumentsRunRefusesAreRefusedBeforeTheSearch) {
    // A float cast of these was undefined; the script would carry a --dt `test` refuses.
    for (const char* args : {"--dt 1e-300", "--dt 1e39", "--dt 1e300", "--dt 0", "--dt -1",
                             "--scene ''", "--max-seconds 0", "--max-seconds -5"}) {
        SCOPED_TRACE(args);
        const auto r = qt::test::runQuarterturn("solve '" + kLevel.string() + "' " + args);
        EXPECT_EQ(r.code, 2) << r.out;
        EXPECT_EQ(r.out.find("states explored"), std::string::npos) << r.out;
    }
    EXPECT_NE(qt::test::runQuarterturn("solve '" + kLevel.string() + "' --dt 1e39")
                  .out.find("--dt must be a number of seconds from 0.000001 to 3600"),
              std::string::npos);
    EXPECT_NE(qt::test::runQuarterturn("solve '" + kLevel.string() + "' --scene ''")
                  .out.find("expected a build INDEX or NAME"),
              std::string::npos);
}

TEST_F(SolveBounds, OutIsNeverAnInputAndNeverWrittenThroughALink) {
    const std::string level = slurp(kLevel);
    fs::copy_file(kLevel, dir / "level.scene.json");
    fs::create_symlink(dir / "level.scene.json", dir / "to_level.script");
    std::ofstream(dir / "elsewhere.txt") << "someone else's file\n";
    fs::create_symlink(dir / "elsewhere.txt", dir / "to_elsewhere.script");
    const std::string in = "solve '" + (dir / "level.scene.json").string() + "' --out ";
    struct Case {
        fs::path out;
        const char* message;
    } refused[] = {
        {dir / "level.scene.json", "an input of this run"},
        {dir / "to_level.script", "an input of this run"}, // the same file by a link
        {dir / "missing" / "x.script", "cannot write the script in"},
        {dir, "is a folder, not a file"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.out.string());
        const auto r = qt::test::runQuarterturn(in + "'" + c.out.string() + "'");
        EXPECT_EQ(r.code, 2) << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("states explored"), std::string::npos) << "said before the search";
    }
    EXPECT_EQ(slurp(dir / "level.scene.json"), level);

    // A link at the name is replaced by the script; what it led to stays as it was.
    const auto r =
        qt::test::runQuarterturn(in + "'" + (dir / "to_elsewhere.script").string() + "'");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(slurp(dir / "elsewhere.txt"), "someone else's file\n");
    EXPECT_FALSE(fs::is_symlink(dir / "to_elsewhere.script"));
    EXPECT_EQ(slurp(dir / "to_elsewhere.script").rfind("#! run level.scene.json", 0), 0u);
    const auto replay =
        qt::test::runQuarterturn("test '" + (dir / "to_elsewhere.script").string() + "'");
    EXPECT_EQ(replay.code, 0) << replay.out;
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos)
            << "temporary file left: " << e.path();
}

TEST_F(SolveBounds, ALevelThatNeverRestsStopsInItsBudgetAndNamesTheField) {
    // Bounded by states, the search is the same on any machine: the goal is one tap away, and
    // what else there is, is unending.
    const auto r = qt::test::runQuarterturn("solve '" + kRestless.string() +
                                            "' --dt 0.1 --max-states 6 --max-seconds 600");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("solved in 1 actions: tap @G"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("these fields keep states apart: @Clock DebugScript.timeMoving"),
              std::string::npos)
        << r.out;
    // Bounded by time, how far it gets depends on the machine (the goal may not be reached on a
    // loaded one), but it stops, says why, and the script it writes says so too.
    const auto timed = qt::test::runQuarterturn("solve '" + kRestless.string() +
                                                "' --dt 0.1 --max-seconds 1 --out '" +
                                                (dir / "r.script").string() + "'");
    EXPECT_NE(timed.code, 2) << timed.out;
    EXPECT_NE(timed.out.find("time budget reached: stopped after"), std::string::npos) << timed.out;
    EXPECT_NE(slurp(dir / "r.script").find("# time budget reached"), std::string::npos);
    // A level that rests names nothing.
    const auto calm = qt::test::runQuarterturn("solve '" + kLevel.string() + "'");
    EXPECT_EQ(calm.out.find("keep states apart"), std::string::npos) << calm.out;
}

// On a terminal the search says how it goes; into a pipe or file it does not.
TEST_F(SolveBounds, ProgressOnATerminalEveryFewSeconds) {
    int master = -1;
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const std::string level = kRestless.string();
        ::execl(QT_BINARY, QT_BINARY, "solve", level.c_str(), "--dt", "0.1", "--max-seconds", "5",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    std::string text;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(master, buf, sizeof buf);
        if (n <= 0) break; // EIO once the child closed the terminal
        text.append(buf, std::size_t(n));
    }
    ::close(master);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
    EXPECT_NE(text.find("solving: "), std::string::npos) << text;
    EXPECT_NE(text.find(" frames, "), std::string::npos) << text;
    EXPECT_NE(text.find(" frames/s"), std::string::npos) << text;

    const auto piped =
        qt::test::runQuarterturn("solve '" + kRestless.string() + "' --dt 0.1 --max-seconds 3");
    EXPECT_EQ(piped.out.find("solving: "), std::string::npos) << piped.out;
}

// A small frame time makes every try long (an action's 30 s cap is 15,000 frames). The start
// settles to the same cap before the first try is forked, which under the sanitizers and a full
// parallel test run takes tens of seconds: the first try is waited for generously.
const std::vector<std::string> kLongTries = {kRestless.string(), "--dt", "0.002"};
constexpr std::chrono::seconds kFirstTry = 240s;

TEST_F(SolveBounds, StoppedBySigtermOrSigintItLeavesNoTemporaryFolder) {
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        std::vector<std::string> args = kLongTries;
        args.insert(args.end(), {"--out", (dir / "out.script").string()});
        const pid_t pid = startSolve(args, dir / "tmp", dir / "log");
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(waitUntil([&] { return !childrenOf(pid).empty(); }, kFirstTry))
            << slurp(dir / "log");
        ::kill(pid, sig);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + sig) << slurp(dir / "log");
        EXPECT_TRUE(fs::is_empty(dir / "tmp")) << "the solver's temporary folder was left";
        EXPECT_FALSE(fs::exists(dir / "out.script"));
        for (const auto& e : fs::directory_iterator(dir))
            EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
    }
}

TEST_F(SolveBounds, AKilledSolverLeavesNoTryRunning) {
    const pid_t pid = startSolve(kLongTries, dir / "tmp", dir / "log");
    ASSERT_GT(pid, 0);
    std::vector<pid_t> tries;
    ASSERT_TRUE(waitUntil([&] { return !(tries = childrenOf(pid)).empty(); }, kFirstTry))
        << slurp(dir / "log");
    // Held still, the try cannot end by itself: only its parent's death can end it.
    ::kill(tries.front(), SIGSTOP);
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(waitUntil([&] { return !alive(tries.front()); }, 10s))
        << "forked try " << tries.front() << " lives on after its parent was killed";
    if (alive(tries.front())) ::kill(tries.front(), SIGKILL);
}

} // namespace
