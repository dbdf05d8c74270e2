// The player: window and GL context, devices to engine input, the frame loop, rendering passes,
// screenshots, and `play` itself.
#include "player/player_app.hpp"

#include "player/frame_graph.hpp"
#include "player/gl.hpp"
#include "player/level_framing.hpp"
#include "player/platform.hpp"
#include "player/png_writer.hpp"
#include "player/reload_banner.hpp"
#include "player/touch_marks_draw.hpp"
#include "runner.hpp"
#include "script_check.hpp"

#include "content/registry.hpp"
#include "platform/camera.hpp"
#include "platform/settings.hpp"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <stdexcept>

namespace qt::player {

namespace {

std::string keyName(SDL_Keycode k) {
    switch (k) {
    case SDLK_LEFT:
        return "Left";
    case SDLK_RIGHT:
        return "Right";
    case SDLK_UP:
        return "Up";
    case SDLK_DOWN:
        return "Down";
    case SDLK_ESCAPE:
        return "Escape";
    case SDLK_SPACE:
        return "Space";
    case SDLK_RETURN:
        return "Return";
    default:
        break;
    }
    if (k >= SDLK_a && k <= SDLK_z) return std::string(1, char('A' + (k - SDLK_a)));
    if (k >= SDLK_0 && k <= SDLK_9) return std::string(1, char('0' + (k - SDLK_0)));
    return "";
}

// The least text size on a touch screen, in window points (CSS pixels on the web).
constexpr float kMinTextPoints = 14.0f;

// The face every text is set in, shipped with the game's content (its licence beside it).
std::filesystem::path uiFontPath() {
    return std::filesystem::path(QT_CONTENT_DIR) / "fonts" / "Comfortaa-Bold.ttf";
}

// The quality level's share of the full effects (1 at the top level), clamped to the level list.
float qualityShare(const Engine& e) {
    const int levels = std::max<int>(1, int(e.app().qualityNames.size()));
    const int q = std::clamp(e.app().qualityLevel(), 0, levels - 1);
    return float(q + 1) / float(levels);
}

} // namespace

App::~App() {
    engine_.reset(); // sources stop through the audio backend while it still exists
    audio_.reset();
    renderer_.reset();
    if (gl_) SDL_GL_DeleteContext(gl_);
    if (window_) SDL_DestroyWindow(window_);
    platform::tidy();
    SDL_Quit();
}

bool App::start(std::string& error) {
    try {
        return start(loadContent(opt_.game), error);
    } catch (const LoadError& e) {
        error = e.what();
        return false;
    }
}

bool App::start(GameFile game, std::string& error) {
    scripted_ = !opt_.script.empty();
    game_ = std::move(game);
    dataDir_ = opt_.dataDir.empty() ? defaultDataDir() : std::filesystem::path(opt_.dataDir);

    // Touch drives the pointer itself; SDL's mouse events made from touches would count twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot open a window (no display?): ") + SDL_GetError();
        return false;
    }
    platform::setContextAttributes(true);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    const int w = int(opt_.screen.x), h = int(opt_.screen.y);
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    window_ = SDL_CreateWindow("quarterturn", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               flags);
    if (!window_) { // no multisampling on this display: plain edges will do
        platform::setContextAttributes(false);
        window_ = SDL_CreateWindow("quarterturn", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                                   h, flags);
    }
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    gl_ = SDL_GL_CreateContext(window_);
    if (!gl_) {
        error = std::string("cannot make ") + platform::contextName() + ": " + SDL_GetError();
        return false;
    }
    SDL_GL_SetSwapInterval(scripted_ ? 0 : 1);
    try {
        font_ = std::make_unique<FontFace>(uiFontPath());
    } catch (const std::runtime_error& e) {
        error = e.what();
        return false;
    }
    renderer_ = std::make_unique<Renderer>();
    if (!renderer_->init(*font_, error)) return false;
    platform::afterContextCreated();

    audio_ = std::make_unique<SdlAudio>(game_.path.parent_path() / "sounds");
    if (opt_.watch) watcher_ = std::make_unique<Watcher>();
    try {
        boot();
    } catch (const LoadError& e) {
        error = e.what();
        return false;
    }
    return true;
}

void App::boot() {
    levelFramed_ = false;
    EngineConfig cfg;
    cfg.dataDir = dataDir_;
    cfg.types = types_;
    cfg.unsavedAtExit = [this](const std::string& said) { unsavedAtExit_ = said; };
    engine_.reset();
    if (audio_) audio_->stopAll();
    engine_ = std::make_unique<Engine>(cfg);
    installGame(*engine_, game_, loader_);
    engine_->audioBackend = audio_.get();
    engine_->app().urlOpener = [this](const std::string& url) { openUrl(url); };
    engine_->app().canQuit = platform::canQuit();
    // A script steps the engine itself, frame for frame with the runner: no card holds its loads.
    if (!scripted_) transition_.attach(*engine_);
    output_.attach(*engine_, loader_, [this] {
        ui_.reset();
        particles_.clear();
        marks_.clear();
        if (watcher_) watcher_->follow(*engine_);
        levelFramed_ = false;
    });
    std::string error;
    if (!engine_->loadSceneNow(runner::firstSceneIndex(game_, opt_.scene), error))
        throw LoadError(error);
    output_.printLogs();
    if (recorder_) recorder_->started(*engine_);
}

void App::openUrl(const std::string& url) {
    // Scripted runs check the address (app.opened) but start nothing on the desktop.
    if (scripted_) return;
    // The engine has already refused anything but http and https.
    if (!platform::openUrl(url)) engine_->log().write("cannot open " + url);
}

bool App::pumpEvents() {
    SDL_Event ev;
    int winW = 1, winH = 1;
    SDL_GetWindowSize(window_, &winW, &winH);
    // A press and its release within one frame (a quick tap on a slow frame) still shows the
    // game one held frame: the release waits for this pump.
    if (releaseNext_) {
        releaseNext_ = false;
        mouseHeld_ = false;
        finger_.reset();
    }
    bool pressedNow = false;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
        case SDL_QUIT:
            closed_ = true;
            break;
        case SDL_WINDOWEVENT:
            // Uncovered or resized: the window's pixels may be gone, though the picture is not new.
            if (ev.window.event == SDL_WINDOWEVENT_EXPOSED ||
                ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                redraw_ = true;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (ev.key.repeat) break;
            if (ev.key.keysym.sym == SDLK_F1) {
                if (ev.type == SDL_KEYDOWN) debug_ = !debug_;
                break;
            }
            const std::string name = keyName(ev.key.keysym.sym);
            if (!scripted_ && !name.empty()) engine_->input().setKey(name, ev.type == SDL_KEYDOWN);
            break;
        }
        case SDL_MOUSEMOTION:
            if (ev.motion.which != SDL_TOUCH_MOUSEID && !finger_) {
                windowPointer_ = Vec2(float(ev.motion.x), float(ev.motion.y));
                lastTouch_ = false;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
            windowPointer_ = Vec2(float(ev.button.x), float(ev.button.y));
            if (ev.type == SDL_MOUSEBUTTONDOWN) {
                mouseHeld_ = true;
                pressedNow = true;
            } else if (pressedNow) {
                releaseNext_ = true;
            } else {
                mouseHeld_ = false;
            }
            break;
        case SDL_FINGERDOWN:
            if (!finger_) {
                finger_ = ev.tfinger.fingerId;
                pressedNow = true;
                windowPointer_ = Vec2(ev.tfinger.x * float(winW), ev.tfinger.y * float(winH));
            }
            break;
        case SDL_FINGERMOTION:
            if (finger_ && *finger_ == ev.tfinger.fingerId)
                windowPointer_ = Vec2(ev.tfinger.x * float(winW), ev.tfinger.y * float(winH));
            break;
        case SDL_FINGERUP:
            if (finger_ && *finger_ == ev.tfinger.fingerId) {
                windowPointer_ = Vec2(ev.tfinger.x * float(winW), ev.tfinger.y * float(winH));
                if (pressedNow)
                    releaseNext_ = true;
                else
                    finger_.reset();
            }
            break;
        default:
            break;
        }
    }
    return !closed_;
}

void App::updateLayout() {
    int drawW = 1, drawH = 1;
    SDL_GL_GetDrawableSize(window_, &drawW, &drawH);
    // The level's box is taken once a scene, as it was laid out: parts that turn or slide later
    // do not make the framing breathe.
    if (!levelFramed_) {
        levelFramed_ = true;
        const Camera* cam = engine_->mainCamera();
        levelBox_ = cam ? levelScreenBounds(*engine_, *cam, engine_->screenSize()) : std::nullopt;
    }
    int winW = 1, winH = 1;
    SDL_GetWindowSize(window_, &winW, &winH);
    // The platform gives insets and the touch size in window points; the layout works in
    // drawable pixels (several a point on a high-density screen).
    const float px = float(drawW) / float(std::max(winW, 1));
    const float py = float(drawH) / float(std::max(winH, 1));
    const platform::Insets in = platform::safeInsets();
    LayoutNeeds needs;
    // Framed: on an upright phone the level fills the width instead of a strip across the middle.
    needs.level = levelBox_;
    needs.insets = Vec4(in.left * px, in.top * py, in.right * px, in.bottom * py);
    needs.minTouch = platform::minTouchSize() * std::max(px, py);
    // Where fingers point, eyes are near a small screen: text is never set under 14 points.
    needs.minText = needs.minTouch > 0 ? kMinTextPoints * std::max(px, py) : 0.0f;
    layout_ = layoutScreen(drawW, drawH, engine_->screenSize(), needs);
    ui_.setLayout(layout_, *engine_, font_.get());
}

void App::feedPointer() {
    updateLayout();
    int winW = 1, winH = 1;
    SDL_GetWindowSize(window_, &winW, &winH);
    // Window points to drawable pixels (high-DPI); then the world sees the reference screen
    // through the 3D view's frame, the UI its own units.
    const Vec2 scale(float(layout_.windowW) / float(std::max(winW, 1)),
                     float(layout_.windowH) / float(std::max(winH, 1)));
    const Vec2 drawable = windowPointer_ * scale;
    const Vec2 world = layout_.world.toScreen(drawable, layout_.windowH, engine_->screenSize());
    const bool held = mouseHeld_ || finger_.has_value();
    if (finger_) lastTouch_ = true;
    if (mouseHeld_) lastTouch_ = false;
    const bool uiOwns = ui_.pointer(*engine_, layout_.toUi(drawable), held, lastTouch_);
    engine_->input().setPointer(world, held && !uiOwns);
}

void App::frame(float dt) {
    if (transition_.holding()) {
        // The old scene stands still under the card: the logic waits, only real time passes.
        transition_.update(*engine_, dt);
        output_.printLogs();
        return;
    }
    if (!scripted_) feedPointer();
    if (recorder_) recorder_->beforeStep(*engine_);
    engine_->step(dt);
    output_.printLogs();
    particles_.update(*engine_, engine_->time().deltaTime, qualityShare(*engine_));
    marks_.update(*engine_, engine_->time().deltaTime, engine_->input().pointerHeld());
    if (const std::uint64_t w = engine_->settings().writes(); w != settingsWrites_) {
        settingsWrites_ = w;
        platform::settingsFlushed();
    }
    transition_.update(*engine_, dt);
    platform::tidy();
}

void App::applyLook() {
    const AppServices& a = engine_->app();
    const int levels = std::max<int>(1, int(a.qualityNames.size()));
    const int level = std::clamp(a.qualityLevel(), 0, levels - 1);
    if (level == lookLevel_) return;
    lookLevel_ = level;
    std::string error;
    if (!renderer_->setLook(Renderer::lookFor(level, levels), error))
        std::cerr << "quality " << level << ": " << error << '\n'; // the last look stays
    // A phone's canvas: the lowest level at 1.5 pixels a point, the others at 2. A third pixel a
    // point (a 1170 × 2532 canvas on a common phone) would cost 2.25 times the fill of 2, lit
    // and shadowed, for a picture whose edges are already antialiased and whose text is set at
    // the canvas's own size.
    platform::setPixelRatioCap(levels > 1 && level == 0 ? 1.5f : 2.0f);
}

bool App::render(bool force) {
    if (contextLost_) return false;
    updateLayout();
    applyLook();
    Renderer& r = *renderer_;
    const Vec2 screen = engine_->screenSize();
    r.beginFrame(layout_.windowW, layout_.windowH, layout_.world);
    engine_->debugDraw().enabled = debug_;
    if (Camera* cam = engine_->mainCamera()) {
        const Mat4 viewProjection = cameraViewProjection(*cam, screen);
        const double now = engine_->time().time;
        r.drawScene(*engine_, *cam, viewProjection, float(std::max(0.0, now - lastDrawnTime_)));
        lastDrawnTime_ = now;
        r.begin3D(viewProjection);
        drawTapMarks(r, marks_, *cam);
        particles_.draw(r, *cam);
        r.flush();
        r.begin3D(viewProjection, false);
        drawDragRings(r, marks_, *cam);
        r.flush();
        if (debug_) {
            engine_->drawDebug();
            output_.printLogs();
            // Over the level, not hidden in it: the graph runs along the blocks' tops.
            r.begin3D(viewProjection, false);
            drawDebugShapes(r, engine_->debugDraw(), cam->transform().forward());
            r.flush();
        }
    }
    r.begin2D(layout_.uiSize, layout_.uiScale);
    if (rainActive(*engine_))
        drawRain(r, layout_.uiSize, engine_->time().realtime, qualityShare(*engine_));
    ui_.draw(r, *engine_);
    transition_.draw(r, layout_.uiSize);
    if (watcher_ && !watcher_->error().empty()) drawReloadError(r, screen, watcher_->error());
    if (debug_) {
        const Vec2 pointer =
            scripted_ ? engine_->input().pointerPosition() : engine_->input().rawPointerPosition();
        drawFieldPanel(r, *engine_, pointer);
        drawFrameGraph(r, frameTimes_, layout_.uiSize);
    }
    // The overlay's graph moves every frame; a scripted run draws every frame it steps.
    return r.endFrame(force || debug_ || scripted_ || alwaysDraw_);
}

bool App::measure(const std::string& name, int quality, bool always) {
    alwaysDraw_ = always;
    engine_->app().setQualityLevel(quality);
    return engine_->loadScene(name);
}

bool App::setObjectActive(const std::string& id, bool active) {
    GameObject* o = engine_->findById(id);
    if (o) o->setActive(active);
    return o != nullptr;
}

void App::contextLost() {
    contextLost_ = true;
    renderer_->abandonContext();
}

bool App::contextRestored(std::string& error) {
    renderer_.reset();
    renderer_ = std::make_unique<Renderer>();
    lookLevel_ = -1;
    if (!renderer_->init(*font_, error)) return false;
    contextLost_ = false;
    return true;
}

void App::advance(float dt) {
    if (watcher_ && watcher_->poll(*engine_, double(SDL_GetTicks64()) / 1000.0)) {
        output_.printLogs();
        if (!watcher_->error().empty()) std::cerr << watcher_->error() << '\n';
    }
    const Uint64 start = SDL_GetPerformanceCounter();
    frameClock_.beginFrame(frameTimes_);
    frame(dt);
    frameClock_.logicDone();
    const bool drawn = render(redraw_);
    redraw_ = false;
    frameClock_.renderDone();
    ++tickedFrames_;
    if (drawn) {
        ++drawnFrames_;
        SDL_GL_SwapWindow(window_);
    } else if (!scripted_) {
        platform::restOfFrame(double(dt_), double(SDL_GetPerformanceCounter() - start) /
                                               double(SDL_GetPerformanceFrequency()));
    }
}

void App::runInteractive() {
    lastCounter_ = SDL_GetPerformanceCounter();
    platform::runLoop([this] { return tick(); });
}

bool App::tick() {
    if (!pumpEvents() || engine_->quitRequested()) return false;
    const Uint64 now = SDL_GetPerformanceCounter();
    const double freq = double(SDL_GetPerformanceFrequency());
    // Real frame time, clamped: a stall (a drag of the window, a hidden tab) must not jump the
    // game ahead.
    float dt = std::clamp(float(double(now - lastCounter_) / freq), 1.0f / 240.0f, 1.0f / 20.0f);
    if (recorder_) {
        // A recorded session steps the logic by the fixed frame time, so that its script replays
        // it step for step; the loop waits out the rest of each frame.
        if (dt < dt_) SDL_Delay(Uint32((dt_ - dt) * 1000.0f));
        dt = dt_;
    }
    lastCounter_ = recorder_ ? SDL_GetPerformanceCounter() : now;
    advance(dt);
    return true;
}

void App::idleFrames(int n) {
    for (int i = 0; i < n && pumpEvents(); ++i) advance(dt_);
}

bool App::screenshot(const std::string& path) {
    int w = 1, h = 1;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    render(true);
    glFinish();
    const std::vector<std::uint8_t> pixels = renderer_->readPixels(w, h);
    SDL_GL_SwapWindow(window_);
    return writePng(path, w, h, pixels);
}

int play(const Options& options) {
    TypeRegistry types = gameTypes();
    // The game is read once: the script is checked against it, then the window plays it.
    runner::Script script;
    GameFile game;
    std::unique_ptr<Recorder> recorder;
    try {
        if (!options.script.empty()) script = runner::readScriptFile(options.script);
        game = loadContent(options.game);
        if (!options.script.empty())
            runner::checkScript(script, runner::buildListIds(game, script), types);
        // The recording's file is made now: a name that is one of the inputs, or a folder that
        // cannot take it, is said before the window opens.
        if (!options.record.empty()) {
            std::vector<std::filesystem::path> inputs = runner::gameInputs(game);
            inputs.push_back(options.game);
            if (!options.script.empty()) inputs.push_back(options.script);
            const std::filesystem::path data =
                options.dataDir.empty() ? defaultDataDir() : std::filesystem::path(options.dataDir);
            inputs.push_back(data / "settings.json");
            recorder = std::make_unique<Recorder>(options.record, options.game, inputs);
        }
    } catch (const runner::ScriptError& e) {
        std::cerr << e.what() << '\n';
        return 2;
    } catch (const LoadError& e) {
        std::cerr << e.what() << '\n';
        return 2;
    }
    App app(options, std::move(types));
    app.record(std::move(recorder));
    std::string error;
    if (!app.start(std::move(game), error)) {
        std::cerr << error << '\n';
        return 2;
    }
    int code = 0;
    if (!options.script.empty()) {
        try {
            code = app.runScript(script);
        } catch (const runner::ScriptError& e) {
            std::cout.flush();
            std::cerr << e.what() << '\n';
            code = 2;
        }
    } else if (!options.screenshot.empty()) {
        app.idleFrames(10);
    } else {
        app.runInteractive();
    }
    std::cout.flush();
    if (!options.record.empty() && !app.finishRecording(error)) {
        std::cerr << error << '\n';
        return 2;
    }
    if (!options.screenshot.empty() && !app.screenshot(options.screenshot)) {
        std::cerr << options.screenshot << ": cannot write the screenshot\n";
        return 2;
    }
    app.closeEngine(); // its last settings flush
    if (!app.unsavedAtExit().empty()) {
        std::cerr << app.unsavedAtExit() << '\n';
        code = 2;
    }
    if (options.frameTimes) std::cout << frameTimesJson(app.frameTimes(), 60) << std::endl;
    return code;
}

} // namespace qt::player
