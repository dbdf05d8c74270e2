// quarterturn-player: the windowed commands of `quarterturn` (which hands them over with its own
// arguments): `play`, the game in a window.
#include "guarded_main.hpp"
#include "player/player.hpp"
#include "runner.hpp"
#include "test_command.hpp"

#include "platform/read_file.hpp"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

namespace {

// A script's `#! run FILE [--scene S] [--screen WxH]` says what it plays, as for `test`: what the
// command line leaves out is taken from it. False (said on stderr) for a bad run line.
bool followRunLine(const std::string& script, std::string& game, std::string& scene,
                   std::string& screen, qt::player::Options& play) {
    if (script.empty() || script == "-") return true;
    std::string text;
    if (qt::readRegularFile(script, text)) return true; // the player says why it cannot read it
    qt::runner::RunLine r;
    try {
        r = qt::runner::readRunLine(script, text);
    } catch (const qt::runner::ScriptError& e) {
        std::cerr << e.what() << '\n';
        return false;
    }
    if (!r.fromRunLine) return true;
    if (game.empty()) {
        game = r.options.content.string();
        // The line's scene is one of the line's game.
        if (scene.empty()) scene = r.options.scene;
    }
    if (screen.empty() && r.options.screenGiven) play.screen = r.options.screen;
    return true;
}

int dispatch(int argc, char** argv) {
    CLI::App app{"quarterturn: a 3D puzzle game of turning blocks, its runner and its player"};
    app.name("quarterturn");
    app.require_subcommand(1);

    qt::player::Options play;
    std::string playGame, screen;
    const CLI::Validator sceneName(
        [](std::string& s) {
            return s.empty() ? "expected a build INDEX or NAME, found \"\"" : "";
        },
        "INDEX|NAME");
    auto* playCmd = app.add_subcommand("play", "Open the game in a window");
    playCmd->add_option("game", playGame, "GAME.json (default: the bundled demo game)");
    playCmd
        ->add_option("--scene", play.scene, "Scene to start with: build INDEX or NAME (default 0)")
        ->check(sceneName);
    playCmd->add_option("--script", play.script,
                        "Drive the player with a runner script (its #! run line says what it "
                        "plays when GAME is not given)");
    playCmd->add_option("--screenshot", play.screenshot, "Write the last frame to FILE.png");
    playCmd->add_option("--data-dir", play.dataDir, "Folder of the persisted settings");
    playCmd->add_option("--record", play.record,
                        "Write the session as a runner script FILE that `test` replays");
    playCmd->add_flag("--watch", play.watch,
                      "Reload the running level in place when its scene file changes");
    playCmd->add_option("--screen", screen, "Window size WxH (default 1280x720)");
    playCmd->add_flag("--frame-times", play.frameTimes,
                      "When play ends, print the last second's mean logic and render ms a frame");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }
    if (!screen.empty()) {
        const std::optional<qt::Vec2> size = qt::runner::parseScreen(screen);
        if (!size) {
            std::cerr << "--screen: expected WxH, found " << screen << '\n';
            return 2;
        }
        play.screen = *size;
    }
    if (playCmd->parsed()) {
        if (!followRunLine(play.script, playGame, play.scene, screen, play)) return 2;
        play.game = playGame.empty() ? std::filesystem::path(QT_CONTENT_DIR) / "game.json"
                                     : std::filesystem::path(playGame);
        return qt::player::play(play);
    }
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    return qt::guardedMain(argc, argv, dispatch);
}
