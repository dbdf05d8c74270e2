// The level designer's overlay (F1): what the behaviours draw in onDebugDraw (walk points,
// connections, probe rays, the block under the heroine) in the world, and the fields of the object
// under the pointer as text.
#pragma once

#include "platform/math.hpp"

namespace qt {
class Engine;
class DebugDraw;
} // namespace qt

namespace qt::player {

class Renderer;

/// Draw the recorded shapes (call inside Renderer::begin3D, after Engine::drawDebug); lines face
/// the camera looking along `viewDir`.
void drawDebugShapes(Renderer& r, const DebugDraw& shapes, Vec3 viewDir);

/// Draw the field panel for whatever the pointer's ray hits (call inside Renderer::begin2D).
void drawFieldPanel(Renderer& r, Engine& e, Vec2 pointer);

} // namespace qt::player
