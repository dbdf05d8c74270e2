// Game time as the logic sees it.
#pragma once

#include <cstdint>

namespace qt {

struct Time {
    /// Seconds of this frame: dt × timeScale (inside onPhysicsTick: the physics step).
    float deltaTime = 0;
    /// Seconds of this frame before the time scale.
    float unscaledDeltaTime = 0;
    /// Fixed physics step.
    float fixedDeltaTime = 0.02f;
    /// The global time scale; it survives scene loads.
    float timeScale = 1;
    /// Scaled seconds since the current level was loaded (restart at 0 on every load).
    double timeSinceLevelLoad = 0;
    /// Scaled seconds since the engine started: the clock of scheduled calls.
    double time = 0;
    /// Unscaled seconds since the engine started: the clock of audio.
    double realtime = 0;
    /// Frames stepped so far (the frame being stepped, from 1).
    std::int64_t frame = 0;
};

} // namespace qt
