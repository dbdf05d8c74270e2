// The desktop side of the player's platform part: a GL 3.3 core context with multisampling,
// a plain loop, pages opened through xdg-open (no shell sees the address).
#include "player/gl.hpp"
#include "player/platform.hpp"

#include <SDL.h>

#include <algorithm>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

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
    std::string prog = "xdg-open";
    std::vector<char*> argv{prog.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    children.push_back(pid);
    return true;
}

void runLoop(std::function<bool()> frame) {
    while (frame()) {
    }
}

void settingsFlushed() {}

void tidy() {
    children.erase(std::remove_if(children.begin(), children.end(),
                                  [](pid_t p) {
                                      int status = 0;
                                      return waitpid(p, &status, WNOHANG) != 0;
                                  }),
                   children.end());
}

} // namespace qt::player::platform
