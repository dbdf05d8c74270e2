// quarterturn-player: the windowed commands of `quarterturn` (which hands them over with its own
// arguments): `play`, the game in a window.
#include "guarded_main.hpp"
#include "player/player.hpp"
#include "runner.hpp"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

namespace {

int dispatch(int argc, char** argv) {
    CLI::App app{"quarterturn: a 3D puzzle game of turning blocks, its runner and its player"};
    app.name("quarterturn");
    app.require_subcommand(1);

    qt::player::Options play;
    std::string playGame, screen;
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
