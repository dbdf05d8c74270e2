// The desktop side of the player's platform part: a GL 3.3 core context with multisampling,
// a plain loop, pages opened through xdg-open (no shell sees the address).
#include "player/gl.hpp"
#include "player/platform.hpp"

#include <SDL.h>

#include "platform/web_address.hpp"

#include <algorithm>
#include <sys/wait.h>
#include <vector>

namespace qt::player::platform {

namespace {
std::vector<pid_t> children; // opened pages' processes, reaped as they end
} // namespace

void setContextAttributes(bool multisample) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisample ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisample ? 4 : 0);
}

const char* contextName() {
    return "an OpenGL 3.3 context";
}

void afterContextCreated() {
    glEnable(GL_MULTISAMPLE);
}

bool openUrl(const std::string& url) {
    // The address (already one that passed isSafeWebAddress) is the opener's one argument.
    const pid_t pid = spawnOpener("xdg-open", url);
    if (pid <= 0) return false;
    children.push_back(pid);
    return true;
}

void runLoop(std::function<bool()> frame) {
    while (frame()) {
    }
}

void settingsFlushed() {}

void restOfFrame(double seconds, double elapsed) {
    if (elapsed < seconds) SDL_Delay(Uint32((seconds - elapsed) * 1000.0));
}

void setPixelRatioCap(float) {}

Insets safeInsets() {
    return {};
}

float minTouchSize() {
    return 0.0f;
}

bool canQuit() {
    return true;
}

void tidy() {
    children.erase(std::remove_if(children.begin(), children.end(),
                                  [](pid_t p) {
                                      int status = 0;
                                      return waitpid(p, &status, WNOHANG) != 0;
                                  }),
                   children.end());
}

} // namespace qt::player::platform
