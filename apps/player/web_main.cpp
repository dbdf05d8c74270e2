// The web player's entry point: the page's script mounts the browser's storage under the data
// folder and reads it back, then calls qt_web_start, which starts the same player as
// `quarterturn play` on the bundled game and hands its frames to the browser's loop.
#include "player/player_app.hpp"

#include "content/registry.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <memory>

EM_JS(void, qt_js_start_fail, (const char* message), { Module.qtFail(UTF8ToString(message)); });
EM_JS(void, qt_js_mount_storage, (), { Module.qtMountStorage(); });
EM_JS(int, qt_js_scene_arrived, (const char* path),
      { return Module.qtSceneArrived(UTF8ToString(path)) ? 1 : 0; });

namespace {
// Lives for the page: the browser's loop calls into it after main has returned.
std::unique_ptr<qt::player::App> app;

// A phone takes the GL context back when the page goes to the background, and may give it back
// empty later: the logic plays on meanwhile, nothing is drawn, and on its return every GL object
// is made again. Saying so (a true return) keeps the browser willing to restore it.
EM_BOOL onContextLost(int, const void*, void*) {
    std::cout << R"({"gl":"context lost"})" << std::endl;
    if (app) app->contextLost();
    return EM_TRUE;
}

EM_BOOL onContextRestored(int, const void*, void*) {
    std::string error;
    if (app && !app->contextRestored(error)) {
        qt_js_start_fail(
            ("cannot draw again after the browser restored the picture: " + error).c_str());
        return EM_TRUE;
    }
    std::cout << R"({"gl":"context restored"})" << std::endl;
    return EM_TRUE;
}

void watchContext() {
    emscripten_set_webglcontextlost_callback("#canvas", nullptr, EM_FALSE, onContextLost);
    emscripten_set_webglcontextrestored_callback("#canvas", nullptr, EM_FALSE, onContextRestored);
}
} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void qt_web_start(int width, int height) {
    qt::player::Options o;
    o.game = "/content/game.json";
    o.dataDir = "/data";
    o.screen = qt::Vec2(float(width), float(height));
    app = std::make_unique<qt::player::App>(o, qt::gameTypes());
    std::string error;
    if (!app->start(error)) {
        std::cout.flush();
        qt_js_start_fail(error.c_str());
        return;
    }
    // The levels arrive behind the first screen: a load waits for its scene file.
    app->engine().sceneArrived = [](const qt::SceneEntry& s) {
        return qt_js_scene_arrived(s.path.c_str()) != 0;
    };
    watchContext();
    app->runInteractive();
}

// The window point (CSS pixels) where object `id` shows, as "[x,y]", or "null": the browser test
// taps there, whatever the phone's layout.
extern "C" EMSCRIPTEN_KEEPALIVE const char* qt_web_locate(const char* id) {
    static std::string out;
    const std::optional<qt::Vec2> p = app ? app->windowPointOf(id) : std::nullopt;
    out = p ? "[" + std::to_string(p->x) + "," + std::to_string(p->y) + "]" : "null";
    return out.c_str();
}

// The window point (CSS pixels) of a reference screen point (origin bottom left), as "[x,y]":
// the browser test drags through the runner script's own screen points, wherever the framing
// puts them.
extern "C" EMSCRIPTEN_KEEPALIVE const char* qt_web_screen_point(double x, double y) {
    static std::string out;
    if (!app) return "null";
    const qt::Vec2 p = app->windowPointOfScreen(qt::Vec2(float(x), float(y)));
    out = "[" + std::to_string(p.x) + "," + std::to_string(p.y) + "]";
    return out.c_str();
}

// The layout the page shows, as JSON in CSS pixels (App::layoutJson): the browser test checks
// the framing, the touch targets' sizes and the safe area with it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* qt_web_layout() {
    static std::string out;
    out = app ? app->layoutJson() : "null";
    return out.c_str();
}

// Game-side milliseconds per frame (logic and drawing, the mean of the last second), for the
// page's frame-time readout: the same figures as the F1 overlay's.
extern "C" EMSCRIPTEN_KEEPALIVE double qt_web_frame_ms() {
    if (!app) return 0.0;
    const qt::player::FrameTimes::Sample m = app->frameTimes().mean(60);
    return double(m.logicMs) + double(m.renderMs);
}

// The same line `play --frame-times` prints on the desktop, for setting the two side by side.
extern "C" EMSCRIPTEN_KEEPALIVE const char* qt_web_frame_times() {
    static std::string out;
    out = app ? qt::player::frameTimesJson(app->frameTimes(), 60) : "null";
    return out.c_str();
}

// Frames the logic stepped and frames drawn, as {"ticked":N,"drawn":M}: the browser test checks
// that a page at rest draws nothing while its logic runs on.
extern "C" EMSCRIPTEN_KEEPALIVE const char* qt_web_frame_counts() {
    static std::string out;
    out = app ? "{\"ticked\":" + std::to_string(app->tickedFrames()) +
                    ",\"drawn\":" + std::to_string(app->drawnFrames()) + "}"
              : "null";
    return out.c_str();
}

// For measuring a frame's cost in the browser: scene `name` at quality level `quality`, every
// frame drawn while `always` is 1. Returns 0 when no such scene is built.
extern "C" EMSCRIPTEN_KEEPALIVE int qt_web_measure(const char* name, int quality, int always) {
    return app && app->measure(name, quality, always != 0) ? 1 : 0;
}

// Shows (1) or hides (0) object `id`; 0 when there is none. Every bundled screen has an ornament
// that keeps turning; the browser test hides it to see a picture at rest.
extern "C" EMSCRIPTEN_KEEPALIVE int qt_web_set_active(const char* id, int active) {
    return app && app->setObjectActive(id, active != 0) ? 1 : 0;
}

int main() {
    qt_js_mount_storage();
    return 0;
}
