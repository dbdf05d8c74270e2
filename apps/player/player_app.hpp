// The player's application object: window, GL context, engine, input devices, the frame loop and
// the script driver (the runner's command semantics, run frame by frame in a real window).
#pragma once

#include "player/debug_overlay.hpp"
#include "player/effects.hpp"
#include "player/frame/frame_times.hpp"
#include "player/frame/touch_marks.hpp"
#include "player/gl_renderer.hpp"
#include "player/player.hpp"
#include "player/recorder.hpp"
#include "player/scene_transition.hpp"
#include "player/screen_layout.hpp"
#include "player/sdl_audio.hpp"
#include "player/ui_layer.hpp"
#include "player/watcher.hpp"

#include "content/game_file.hpp"
#include "content/scene_file.hpp"
#include "platform/engine.hpp"
#include "script_session.hpp"

#include <SDL.h>

#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace qt::player {

class App final : public runner::ScriptHost {
  public:
    /// `types`: what the game's scenes and scripts may name (content/registry.hpp).
    App(const Options& o, TypeRegistry types) : opt_(o), types_(std::move(types)) {}
    ~App() override;
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    /// Read the game, open the window, load the first scene. Returns false with `error` set.
    bool start(std::string& error);
    /// The same with the game already read (its first scene's text, if any, still unread).
    bool start(GameFile game, std::string& error);
    /// Interactive play until the window closes or the game quits (on the web: returns at once,
    /// the browser's animation loop calls tick).
    void runInteractive();
    /// One interactive frame: events, logic, drawing. False once the window closed or the game
    /// quit.
    bool tick();
    /// Run a script frame by frame; returns 0, or 1 when an expect failed. Throws ScriptError.
    int runScript(const runner::Script& s);
    /// Render a few frames without input (a screenshot without a script).
    void idleFrames(int n);
    /// Render the current state once more and write it to `path`. Returns false on failure.
    bool screenshot(const std::string& path);
    /// End the session's engine now (its settings written, the last chance to say they were not).
    void closeEngine() {
        if (audio_) audio_->stopAll();
        engine_.reset();
    }
    /// What the last settings flush of an engine that went said when it failed; empty when none.
    const std::string& unsavedAtExit() const { return unsavedAtExit_; }
    /// Record the session into `r` (--record); before start.
    void record(std::unique_ptr<Recorder> r) { recorder_ = std::move(r); }
    /// Write the recording (--record). Returns false with `error` set on failure.
    bool finishRecording(std::string& error);

    /// Where object `id` shows in the window (window points, origin top left): a UI element's
    /// centre, else the block's walk point or the object's position. For tools that drive the
    /// player from outside (the web page's browser test). Empty when it does not exist.
    std::optional<Vec2> windowPointOf(const std::string& id);
    /// The layout as the window shows it, in window points (origin top left), as JSON: the
    /// window's size, the level's box, the safe area, every touch target's box and every
    /// visible text's box and size, whether a card or fade covers the scene, and the touch marks
    /// shown in the world. For the web page's browser test.
    std::string layoutJson();
    /// The window point of a reference screen pixel (origin bottom left).
    Vec2 windowPointOfScreen(Vec2 screenPixel) const;
    /// The frame-time record the F1 overlay reads (the web page's readout too).
    const FrameTimes& frameTimes() const { return frameTimes_; }
    /// Frames the logic stepped, and those of them that were drawn (a picture at rest is not
    /// drawn again).
    std::uint64_t tickedFrames() const { return tickedFrames_; }
    std::uint64_t drawnFrames() const { return drawnFrames_; }
    /// For measuring a frame's cost: play scene `name` at quality level `quality`, drawing every
    /// frame whether or not it changed (`always`). Returns false when no such scene is built.
    bool measure(const std::string& name, int quality, bool always);
    /// Show or hide object `id` (for the browser test, which stills a scene's ornaments to see a
    /// picture at rest). Returns false when no object has that id.
    bool setObjectActive(const std::string& id, bool active);
    /// The GL context was lost (a browser took it back): draw nothing until it is restored.
    void contextLost();
    /// The GL context is back, empty: make every GL object again. Returns false with `error`
    /// set when that fails.
    bool contextRestored(std::string& error);

    // What a script drives (runner::ScriptHost).
    Engine& engine() override { return *engine_; }
    double frameTime() const override { return dt_; }
    void frames(long long n) override;
    void restart() override;
    bool hostCommand(const runner::Command& c) override;

  private:
    void boot();
    /// Pump window events; feeds devices to the engine unless scripted. Returns false on close.
    bool pumpEvents();
    void frame(float dt);
    /// Draw the frame, unless it shows what the last one showed and `force` is false. Returns
    /// whether it drew.
    bool render(bool force);
    /// The quality level's look, passed on when it changed.
    void applyLook();
    /// One shown frame: the logic, the drawing and the swap.
    void advance(float dt);
    void openUrl(const std::string& url);
    void feedPointer();
    /// The window's layout for this frame (3D framing, UI placement), passed to the UI.
    void updateLayout();

    Options opt_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext gl_ = nullptr;
    std::unique_ptr<FontFace> font_; // before the renderer, which sets text in it
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<SdlAudio> audio_;
    UiLayer ui_;
    ScreenLayout layout_;
    std::optional<Vec4> levelBox_; // the level on the reference screen, framed by the layout
    bool levelFramed_ = false;     // levelBox_ is this scene's
    Particles particles_;
    TouchMarks marks_;
    SceneTransition transition_; // the card and fades between scenes (interactive play)
    FrameTimes frameTimes_;      // the F1 readout's last seconds
    FrameClock frameClock_;
    std::uint64_t tickedFrames_ = 0, drawnFrames_ = 0;
    int lookLevel_ = -1;       // the quality level the renderer's look is set for
    double lastDrawnTime_ = 0; // the game's time at the last scene drawn (the figure's step)
    bool contextLost_ = false;
    bool alwaysDraw_ = false; // measure(): every frame drawn
    bool redraw_ = false;     // the window lost its pixels: draw the next frame whatever it shows

    GameFile game_;
    TypeRegistry types_;
    std::string unsavedAtExit_;
    ContentLoader loader_;
    std::unique_ptr<Engine> engine_;
    std::filesystem::path dataDir_;

    bool scripted_ = false;
    bool debug_ = false;
    bool closed_ = false;
    float dt_ = 1.0f / 60.0f;
    Uint64 lastCounter_ = 0;           // performance counter at the last interactive frame
    std::uint64_t settingsWrites_ = 0; // the settings store's writes already passed on

    // Devices: the pointer in window pixels; the primary touch while one is down.
    Vec2 windowPointer_{0, 0};
    bool mouseHeld_ = false;
    bool releaseNext_ = false; // a release held back a frame (pumpEvents)
    std::optional<SDL_FingerID> finger_;
    bool lastTouch_ = false; // the pointer's last press was a finger's (no hover after it)

    // JSON-lines output, scripted or not.
    runner::Output output_{std::cout};
    std::unique_ptr<Recorder> recorder_; // --record
    std::unique_ptr<Watcher> watcher_;   // --watch
};

} // namespace qt::player
