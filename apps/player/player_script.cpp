// The player as a script host: the runner's commands run frame by frame in a real window. The
// commands themselves live in script_session.cpp, shared with the headless runner.
#include "player/player_app.hpp"

namespace qt::player {

int App::runScript(const runner::Script& script) {
    return runner::runScript(script, *this, output_);
}

void App::frames(long long n) {
    for (long long i = 0; i < n; ++i) {
        if (!pumpEvents()) throw runner::RunFault{"the window was closed"};
        advance(dt_);
    }
}

bool App::finishRecording(std::string& error) {
    return recorder_->finish(*engine_, error);
}

void App::restart() {
    try {
        boot();
    } catch (const LoadError& e) {
        throw runner::RunFault{e.what()};
    }
}

bool App::hostCommand(const runner::Command& c) {
    using K = runner::Command::Kind;
    if (recorder_) recorder_->command(c);
    // F1 is the player's own key (the debug overlay), in a script as at the keyboard.
    if ((c.kind != K::Key && c.kind != K::KeyDown && c.kind != K::KeyUp) || c.name != "F1")
        return false;
    if (c.kind != K::KeyUp) debug_ = !debug_;
    if (c.kind == K::Key) frames(2);
    return true;
}

} // namespace qt::player
