// What the player does differently on the desktop and in a browser: the GL context it asks for,
// the frame loop, opening pages, and keeping the data folder. desktop_platform.cpp and
// web_platform.cpp hold the two sides; the build takes one of them.
#pragma once

#include <functional>
#include <string>

namespace qt::player::platform {

/// SDL attributes of the GL context to create (before the window is made).
void setContextAttributes(bool multisample);
/// What the context is called in error messages.
const char* contextName();
/// State to set once the context is current.
void afterContextCreated();
/// Open an http or https address (already checked by the engine) outside the game. Returns
/// false when nothing could be started.
bool openUrl(const std::string& url);
/// Call `frame` once per shown frame until it returns false. On the web this returns at once and
/// the browser calls `frame` from its animation loop.
void runLoop(std::function<bool()> frame);
/// The settings file was written: the web keeps it in the browser's storage.
void settingsFlushed();
/// The screen's safe area as insets from the window's edges, in window points: left, top, right,
/// bottom (a phone's notch, rounded corners and home bar). The UI keeps inside them.
struct Insets {
    float left = 0, top = 0, right = 0, bottom = 0;
};
Insets safeInsets();
/// The least size of a touch target, in window points: a finger's width where the screen is
/// touched, 0 on the desktop, where the mouse points precisely (its layout stays as designed).
float minTouchSize();
/// Whether the game can close its own window: a web page cannot (Exit returns to the menu).
bool canQuit();
/// A frame that drew nothing: wait out the rest of the frame's `seconds` from `elapsed` (the
/// desktop, where no swap waits for the screen; the browser's loop paces itself).
void restOfFrame(double seconds, double elapsed);
/// The most drawable pixels per window point, 0 for as many as the screen has (the quality
/// levels cap a phone's canvas).
void setPixelRatioCap(float cap);
/// Processes or requests left over from openUrl, tidied each frame and at exit.
void tidy();

} // namespace qt::player::platform
