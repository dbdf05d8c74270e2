// The `quarterturn` command: run (headless runner), test (a script test), types (the type
// reference), solve (the level solver), play (the player).
#include "check_command.hpp"
#include "runner.hpp"
#include "solve_command.hpp"
#include "test_command.hpp"
#include "types_command.hpp"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <fcntl.h>
#include <iostream>
#include <optional>
#include <unistd.h>

#ifdef QT_HAVE_PLAYER
#include "player/player.hpp"
#endif

#ifdef QT_HAVE_PLAYER
namespace {
std::filesystem::path defaultGame() {
#ifdef QT_CONTENT_DIR
    return std::filesystem::path(QT_CONTENT_DIR) / "game.json";
#else
    return "content/game.json";
#endif
}
} // namespace
#endif

namespace {
// A closed standard stream would hand its number to the next file opened (the settings file, say),
// and output meant for it would land there. Closed stdin and stderr are given /dev/null; a closed
// stdout is an output that cannot be written.
bool standardStreamsOpen() {
    for (int fd : {0, 2})
        if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF)
            if (::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY) != fd) return false;
    if (::fcntl(1, F_GETFD) < 0 && errno == EBADF) {
        std::cerr << "the output could not be written: standard output is closed\n";
        return false;
    }
    return true;
}

// An empty --scene names no scene; it used to mean the first one.
const CLI::Validator kSceneName(
    [](std::string& s) { return s.empty() ? "expected a build INDEX or NAME, found \"\"" : ""; },
    "INDEX|NAME");

int dispatch(int argc, char** argv) {
    CLI::App app{"quarterturn: a 3D puzzle game of turning blocks, its runner and its player"};
    app.require_subcommand(1);

    qt::runner::Options run;
    std::string scriptFile, screen, dataDir;
    auto* runCmd =
        app.add_subcommand("run", "Play a game or scene headlessly with a script; JSON lines out");
    runCmd->add_option("content", run.content, "GAME.json or SCENE.json")->required();
    runCmd->add_option("--scene", run.scene, "Scene to start with: build INDEX or NAME (default 0)")
        ->check(kSceneName);
    runCmd->add_option("--script", scriptFile, "Script FILE, or - for standard input");
    runCmd->add_option("--dt", run.dt, "Seconds per frame (default 1/60)");
    runCmd->add_option("--seed", run.seed, "Seed of the random generator (default 0)");
    runCmd->add_option("--data-dir", dataDir,
                       "Folder of the persisted settings (default: a fresh temporary one)");
    runCmd->add_option("--screen", screen, "Screen size WxH in pixels (default 1280x720)");

    std::string testFile;
    auto* testCmd = app.add_subcommand(
        "test",
        "Run a script against the scene its #! run line names; exit 0 when every expect holds");
    testCmd->add_option("script", testFile, "SCRIPT file")->required();

    qt::solve::Options solveOpt;
    std::string solveOut;
    auto* solveCmd = app.add_subcommand(
        "solve", "Search for the shortest sequence of actions that finishes a level; print it as "
                 "a runner script");
    solveCmd->add_option("content", solveOpt.content, "GAME.json or LEVEL.scene.json")->required();
    solveCmd->add_option("--scene", solveOpt.scene, "The level: build INDEX or NAME (default 0)")
        ->check(kSceneName);
    solveCmd->add_option("--dt", solveOpt.dt, "Seconds per frame (default 1/60)");
    solveCmd->add_option("--seed", solveOpt.seed, "Seed of the random generator (default 0)");
    solveCmd->add_option("--screen", screen, "Screen size WxH in pixels (default 1280x720)");
    solveCmd->add_option("--max-states", solveOpt.maxStates,
                         "Stop after this many states (default 20000)");
    solveCmd->add_option("--max-seconds", solveOpt.maxSeconds,
                         "Stop after this many seconds of search (default 300)");
    solveCmd->add_flag("--first", solveOpt.firstOnly,
                       "Stop at the first way to finish (no soft-lock report)");
    solveCmd->add_option("--out", solveOut, "Write the script to FILE (paths relative to it)");

    qt::check::Options checkOpt;
    auto* checkCmd = app.add_subcommand(
        "check", "Find the mistakes a level makes without a word: names that resolve to nothing, "
                 "connections one way or apart, conditions that never hold; each with a fix");
    checkCmd->add_option("content", checkOpt.content, "GAME.json or LEVEL.scene.json")->required();
    checkCmd->add_option("--scene", checkOpt.scene,
                         "Only this scene: build INDEX or NAME (default: every scene)");
    checkCmd->add_flag("--strict", checkOpt.strict, "Exit 1 on a warning");
    checkCmd->add_flag("--json", checkOpt.json, "One JSON object a finding, a line each");

    bool markdown = false;
    auto* typesCmd = app.add_subcommand(
        "types", "List every type a scene file may name: fields, defaults, public actions, the "
                 "header that declares it");
    typesCmd->add_flag("--markdown", markdown, "Print the Markdown of docs/TYPES.md");

#ifdef QT_HAVE_PLAYER
    qt::player::Options play;
    std::string playGame;
    auto* playCmd = app.add_subcommand("play", "Open the game in a window");
    playCmd->add_option("game", playGame, "GAME.json (default: the bundled demo game)");
    playCmd->add_option("--script", play.script, "Drive the player with a runner script");
    playCmd->add_option("--screenshot", play.screenshot, "Write the last frame to FILE.png");
    playCmd->add_option("--data-dir", play.dataDir, "Folder of the persisted settings");
    playCmd->add_option("--record", play.record,
                        "Write the session as a runner script FILE that `test` replays");
    playCmd->add_flag("--watch", play.watch,
                      "Reload the running level in place when its scene file changes");
    playCmd->add_option("--screen", screen, "Window size WxH (default 1280x720)");
    playCmd->add_flag("--frame-times", play.frameTimes,
                      "When play ends, print the last second's mean logic and render ms a frame");
#endif

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }

    // run, solve and play take --screen.
    std::optional<qt::Vec2> screenSize;
    if (!screen.empty()) {
        screenSize = qt::runner::parseScreen(screen);
        if (!screenSize) {
            std::cerr << "--screen: expected WxH, found " << screen << '\n';
            return 2;
        }
    }

    if (runCmd->parsed()) {
        if (!scriptFile.empty()) run.script = scriptFile;
        if (!dataDir.empty()) run.dataDir = dataDir;
        if (screenSize) {
            run.screen = *screenSize;
            run.screenGiven = true;
        }
        return qt::runner::run(run, std::cout, std::cerr);
    }
    if (testCmd->parsed()) return qt::runner::testScript(testFile, std::cout, std::cerr);
    if (solveCmd->parsed()) {
        if (screenSize) solveOpt.screen = *screenSize;
        if (!solveOut.empty()) solveOpt.out = solveOut;
        return qt::solve::solve(solveOpt, std::cout, std::cerr);
    }
    if (checkCmd->parsed()) return qt::check::check(checkOpt, std::cout, std::cerr);
    if (typesCmd->parsed()) return qt::types::printTypes(markdown, std::cout);
#ifdef QT_HAVE_PLAYER
    if (playCmd->parsed()) {
        play.game = playGame.empty() ? defaultGame() : std::filesystem::path(playGame);
        if (screenSize) play.screen = *screenSize;
        return qt::player::play(play);
    }
#endif
    return 2;
}
} // namespace

int main(int argc, char** argv) {
    if (!standardStreamsOpen()) return 2;
    // Nothing a user gives may end the process with an abort: what escapes is one message.
    try {
        const int code = dispatch(argc, argv);
        // What a command printed and the stream refused (a full disk, /dev/full) is an answer
        // lost: never a success.
        if (!std::cout.flush()) {
            if (code != 2) std::cerr << "the output could not be written\n"; // else said already
            return 2;
        }
        return code;
    } catch (const std::exception& e) {
        std::cout.flush();
        std::cerr << "quarterturn: internal error: " << e.what() << '\n';
    } catch (...) {
        std::cout.flush();
        std::cerr << "quarterturn: internal error\n";
    }
    return 2;
}
