// The banner that shows a live reload's content error over the running level.
#pragma once

#include "platform/math.hpp"

#include <string>

namespace qt::player {

class Renderer;

/// Draw `message` in a red band along the bottom of the screen (inside Renderer::begin2D).
void drawReloadError(Renderer& r, Vec2 screen, const std::string& message);

} // namespace qt::player
