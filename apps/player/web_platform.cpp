// The browser side of the player's platform part: an OpenGL ES 3.0 (WebGL2) context whose
// multisampling becomes the canvas's antialias attribute, the browser's animation loop, pages
// opened in a new tab without a handle back to the game, and the data folder mirrored into the
// browser's storage (web/pre.js holds the JavaScript half).
#include "player/gl.hpp"
#include "player/platform.hpp"

#include <SDL.h>
#include <emscripten.h>

#include <exception>
#include <utility>

// The page's half (web/pre.js), called by name.
EM_JS(void, qt_js_fail, (const char* message), { Module.qtFail(UTF8ToString(message)); });
EM_JS(void, qt_js_ended, (), { Module.qtEnded(); });
EM_JS(int, qt_js_open, (const char* url), { return Module.qtOpen(UTF8ToString(url)) ? 1 : 0; });
EM_JS(void, qt_js_sync_storage, (), { Module.qtSyncStorage(); });
// The page's safe-area insets in CSS pixels (0 left, 1 top, 2 right, 3 bottom).
EM_JS(double, qt_js_inset, (int side), { return Module.qtInset(side); });
// Milliseconds from navigation to the first frame, for the page's tools and the browser test.
EM_JS(void, qt_js_first_frame, (), { Module.qtFirstFrameMs = performance.now(); });

// The canvas's most device pixels per CSS pixel (0: the screen's own); the page resizes the
// canvas to it (web/library.js reads it where SDL asks for the pixel ratio).
EM_JS(void, qt_js_pixel_ratio_cap, (double cap), {
    if (Object.is(Module.qtPixelRatioCap || 0, cap)) return;
    Module.qtPixelRatioCap = cap;
    window.dispatchEvent(new Event('resize'));
});

// web/library.js: its dependencies bring in the helpers SDL's audio needs.
extern "C" void qt_js_sdl_helpers();

namespace qt::player::platform {

namespace {
std::function<bool()> loopFrame;

void loopStep() {
    static bool first = true;
    if (first) {
        first = false;
        qt_js_first_frame();
    }
    bool more = false;
    try {
        more = loopFrame();
    } catch (const std::exception& e) {
        // A fault in the game gets the error screen with its message, not a frozen canvas.
        qt_js_fail(e.what());
    }
    if (!more) {
        emscripten_cancel_main_loop();
        qt_js_ended();
    }
}
} // namespace

void setContextAttributes(bool multisample) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    // WebGL has no GL_MULTISAMPLE switch: samples asked here turn on the context's antialiasing.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisample ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisample ? 4 : 0);
}

const char* contextName() {
    return "a WebGL2 context";
}

void afterContextCreated() {
    qt_js_sdl_helpers();
}

bool openUrl(const std::string& url) {
    // noopener: the opened page gets no window.opener, so it cannot steer the game's tab.
    return qt_js_open(url.c_str()) != 0;
}

void runLoop(std::function<bool()> frame) {
    loopFrame = std::move(frame);
    // 0 fps: the browser's requestAnimationFrame paces the frames; no simulated endless loop, so
    // this returns and the caller's objects must outlive it (web_main keeps them).
    emscripten_set_main_loop(&loopStep, 0, 0);
}

void settingsFlushed() {
    qt_js_sync_storage();
}

void restOfFrame(double, double) {}

void setPixelRatioCap(float cap) {
    qt_js_pixel_ratio_cap(double(cap));
}

Insets safeInsets() {
    return {float(qt_js_inset(0)), float(qt_js_inset(1)), float(qt_js_inset(2)),
            float(qt_js_inset(3))};
}

float minTouchSize() {
    // The common guidance for a fingertip: 44 points (CSS pixels) each way.
    return 44.0f;
}

bool canQuit() {
    return false;
}

void tidy() {}

} // namespace qt::player::platform
