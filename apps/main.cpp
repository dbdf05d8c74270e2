// The `quarterturn` command: run (headless runner), test (a script test), types (the type
// reference), solve (the level solver), check (a level's silent mistakes), connect (a level's
// missing connections), new-level (a level's first scene in the build list). The windowed
// commands (play) are the player's: this binary links no display, sound or GL library and hands
// them to quarterturn-player, installed beside it.
#include "check_command.hpp"
#include "connect_command.hpp"
#include "guarded_main.hpp"
#include "new_level_command.hpp"
#include "runner.hpp"
#include "solve_command.hpp"
#include "test_command.hpp"
#include "types_command.hpp"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string_view>
#include <unistd.h>

namespace {
// The commands of the player binary (apps/player/desktop_main.cpp), with their one-line help.
constexpr std::pair<const char*, const char*> kPlayerCommands[] = {
    {"play", "Open the game in a window (the player; `play --help` lists its options)"},
};

// The string_view compares characters, not pointers, and the whole name must match.
bool isPlayerCommand(std::string_view name) {
    for (const auto& [command, help] : kPlayerCommands)
        if (name == command) return true;
    return false;
}

// Replaces this process by the player beside this binary, with the same arguments; returns only
// when it cannot run (exit code 2, said why).
int runPlayer(char** argv) {
#ifndef __EMSCRIPTEN__
    std::error_code ec;
    // The link leads to the binary itself, so the player is looked for in the right folder even
    // when the command was found through PATH or a symlink. Where the link cannot be read, ec is
    // set and the message at the end is given.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const std::string player = (self.parent_path() / "quarterturn-player").string();
        // Only argv[0] changes: the player still gets the command name as argv[1] and the options
        // after it. `player` has to live until execv has read the pointer.
        argv[0] = const_cast<char*>(player.c_str());
        ::execv(player.c_str(), argv);
        // execv returns only when it failed. ENOENT falls through to the message about a missing
        // player; any other error, such as a file without execute permission, is reported with its
        // own reason.
        if (errno != ENOENT) {
            std::cerr << "quarterturn: " << argv[1] << ": cannot run " << player << ": "
                      << std::strerror(errno) << '\n';
            return 2;
        }
    }
#endif
    // argv[1] is there to print because main comes here only after matching it against the player
    // commands.
    std::cerr << "quarterturn: " << argv[1]
              << ": this build has no player (quarterturn-player beside the command; it needs "
                 "SDL2 and libepoxy)\n";
    return 2;
}

// An empty --scene names no scene; it used to mean the first one.
const CLI::Validator kSceneName(
    [](std::string& s) { return s.empty() ? "expected a build INDEX or NAME, found \"\"" : ""; },
    "INDEX|NAME");

// Declares the options of every command, parses once, then runs the one command that was named.
// Only CLI11's parse errors are caught here; any other exception goes up to guardedMain, which
// turns it into a message and exit code 2.
int dispatch(int argc, char** argv) {
    CLI::App app{"quarterturn: a 3D puzzle game of turning blocks, its runner and its player"};
    // Exactly one command per call: none at all is a parse error, and the branches after the parse
    // can count on a single match.
    app.require_subcommand(1);

    // CLI11 keeps references to the variables bound below and fills them during the parse, so each
    // must be declared in this function's own scope and outlive app.parse.
    qt::runner::Options run;
    // These are plain strings first and reach the command's options only when not empty, so an
    // option left out keeps the default in Options. `screen` is bound by both run and solve, which
    // cannot clash because one command is parsed per call.
    std::string scriptFile, screen, dataDir;
    auto* runCmd =
        app.add_subcommand("run", "Play a game or scene headlessly with a script; JSON lines out");
    runCmd->add_option("content", run.content, "GAME.json or SCENE.json")->required();
    // The check runs during the parse, so `--scene ""` ends with exit code 2 before any content is
    // opened.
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
    solveCmd->add_flag("--touch-only", solveOpt.touchOnly,
                       "Only what a touch screen gives: taps, drags, on-screen buttons (no keys)");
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

    qt::connect::Options connectOpt;
    auto* connectCmd = app.add_subcommand(
        "connect", "Write into a scene file the connections between blocks one step apart (as "
                   "they stand and once the pivots have turned), both ways; entries there stay");
    connectCmd->add_option("scene", connectOpt.scene, "LEVEL.scene.json")->required();
    connectCmd->add_flag("--dry-run", connectOpt.dryRun,
                         "Say what would be added; leave the file as it is");

    qt::newlevel::Options newLevelOpt;
    auto* newLevelCmd = app.add_subcommand(
        "new-level",
        "Start a level: a scene with a camera, the heroine, two blocks, a goal and the "
        "pause menu, and its script, put in the game's build list");
    newLevelCmd->add_option("name", newLevelOpt.name, "NAME of the scene and its file")->required();
    newLevelCmd->add_option("game", newLevelOpt.game, "GAME.json")->required();
    newLevelCmd->add_option("--after", newLevelOpt.after,
                            "The scene it follows: NAME or INDEX (default: the list's last)");

    bool markdown = false, jsonSchema = false;
    std::string typesGame;
    auto* typesCmd = app.add_subcommand(
        "types", "List every type a scene file may name: fields, defaults, descriptions, public "
                 "actions, the header that declares it; the mesh names, and a game's sound clips "
                 "and materials");
    typesCmd->add_option("game", typesGame,
                         "GAME.json or SCENE.json: list its sound clips and materials too");
    // The pointer is kept so that --json-schema can exclude this flag: giving both is a parse
    // error rather than a silent choice of one.
    auto* markdownFlag =
        typesCmd->add_flag("--markdown", markdown, "Print the Markdown of docs/TYPES.md");
    typesCmd
        ->add_flag("--json-schema", jsonSchema,
                   "Print a JSON Schema of scene files, for an editor (with GAME.json: its clips)")
        ->excludes(markdownFlag);

    // Listed for --help; they never parse here (main hands them to the player first).
    for (const auto& [command, help] : kPlayerCommands)
        app.add_subcommand(command, help)->allow_extras();

    // --help also arrives here as an exception. app.exit prints the help or the error and returns
    // 0 for help; CLI11's various error numbers all become 2, the code this command also gives for
    // a bad --screen.
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }

    // run and solve take --screen.
    std::optional<qt::Vec2> screenSize;
    // Parsed here once for both commands, before either starts, so a malformed size stops the call
    // with nothing run. An empty value counts as not given.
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
            // The size alone cannot tell a --screen that repeats the default from no --screen at
            // all, so the flag records that one was given.
            run.screenGiven = true;
        }
        // The command writes to the streams it is handed and its result is the exit code;
        // guardedMain flushes stdout afterwards and may still turn that code into 2.
        return qt::runner::run(run, std::cout, std::cerr);
    }
    if (testCmd->parsed()) return qt::runner::testScript(testFile, std::cout, std::cerr);
    if (solveCmd->parsed()) {
        // Without --screen the size that solve's own Options starts with stays in force.
        if (screenSize) solveOpt.screen = *screenSize;
        if (!solveOut.empty()) solveOpt.out = solveOut;
        return qt::solve::solve(solveOpt, std::cout, std::cerr);
    }
    if (checkCmd->parsed()) return qt::check::check(checkOpt, std::cout, std::cerr);
    if (connectCmd->parsed()) return qt::connect::connect(connectOpt, std::cout, std::cerr);
    if (newLevelCmd->parsed()) return qt::newlevel::newLevel(newLevelOpt, std::cout, std::cerr);
    if (typesCmd->parsed()) {
        qt::types::Options typesOpt;
        // The parser has already refused both flags together, so the order of these tests decides
        // nothing; with neither flag the form is plain text.
        typesOpt.form = jsonSchema ? qt::types::Form::JsonSchema
                        : markdown ? qt::types::Form::Markdown
                                   : qt::types::Form::Text;
        if (!typesGame.empty()) typesOpt.game = typesGame;
        return qt::types::printTypes(typesOpt, std::cout, std::cerr);
    }
    // Reached only if the parsed command has no branch above, as is the case for the player
    // commands listed for --help; it counts as an error, not a success.
    return 2;
}
} // namespace

// The player commands are taken out before CLI11 sees the arguments, so the player's own options,
// --help among them, reach it unread. The argc test comes first because without arguments argv[1]
// is null; that call goes on to dispatch, which reports the missing command. Only the commands run
// in this process go through guardedMain.
int main(int argc, char** argv) {
    if (argc > 1 && isPlayerCommand(argv[1])) return runPlayer(argv);
    return qt::guardedMain(argc, argv, dispatch);
}
