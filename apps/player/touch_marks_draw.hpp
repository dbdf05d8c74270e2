// Drawing the tap marker and the drag rings (TouchMarks) in the immediate layer.
#pragma once

namespace qt {
class Camera;
} // namespace qt

namespace qt::player {

class Renderer;
class TouchMarks;

/// The tap markers, depth-tested on their blocks. Call inside Renderer::begin3D(vp, true).
void drawTapMarks(Renderer& r, const TouchMarks& marks, const Camera& cam);
/// The drag rings, over the level. Call inside Renderer::begin3D(vp, false).
void drawDragRings(Renderer& r, const TouchMarks& marks, const Camera& cam);

} // namespace qt::player
