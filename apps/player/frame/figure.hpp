// The heroine as the player draws her: a figure of legs, a dress, arms, a head and a hat, posed
// every frame where the scene's heroine (the object with a PlayerController) stands. The legs and
// arms swing while her animator's "walking" is on, with a longer, higher stride where "Blend"
// says the route climbs or runs; the swing eases in and out, and a figure at rest is the same
// frame after frame (nothing to draw again). The colours come from the scene's own look of her
// (the renderers named Dress, Head and Hat), which the draw list keeps out of its batches.
#pragma once

#include "player/frame/draw_list.hpp"

#include <utility>
#include <vector>

namespace qt::player {

class Figure {
  public:
    /// (mesh index in `list`'s order, instance) for every part of every heroine in `list`,
    /// appended to `out`, after `dt` seconds of walking or rest.
    void pose(const DrawList& list, float dt, std::vector<std::pair<int, DrawInstance>>& out);

  private:
    struct Gait {
        float phase = 0;  // radians through the stride cycle
        float stride = 0; // 0 at rest, 1 in full stride
    };
    std::vector<Gait> gaits_; // one a heroine, in the list's order
};

} // namespace qt::player
