// The F1 overlay's frame-time readout: milliseconds per frame, logic and render apart, over a
// small graph of the last few seconds.
#pragma once

#include "platform/math.hpp"

namespace qt::player {

class Renderer;
class FrameTimes;

/// Draw the readout in the bottom right corner (call inside Renderer::begin2D).
void drawFrameGraph(Renderer& r, const FrameTimes& times, Vec2 screen);

} // namespace qt::player
