// Weather set pieces driven by two markers: rain while they are together, waterfalls likewise.
#pragma once

#include "platform/animator.hpp"
#include "platform/audio.hpp"
#include "platform/behaviour.hpp"
#include "platform/render.hpp"

#include <string>
#include <vector>

namespace qt {

/// Rain (`cf`) and its sound (`aud`) are on while the markers are near (0 < d ≤ `distNum`);
/// they switch only on the frame the result changes.
class enableRain final : public Behaviour {
    QT_COMPONENT(enableRain)
    Ref<RainEffect> cf;
    Ref<AudioSource> aud;
    Ref<Transform> p1;
    Ref<Transform> p2;
    float distNum = 0;
    bool isRaining = false;

    void onBegin() override;
    void onTick() override;
    static void reflect(TypeBuilder<enableRain>& t);
};

/// Waterfalls run while the markers are near. Their active flags and the side's trigger
/// (`AnimName` near, `AnimName2` apart) are written every frame; the sound only on a change.
class WaterFallActivated final : public Behaviour {
    QT_COMPONENT(WaterFallActivated)
    Ref<Animator> anim;
    std::vector<Ref<GameObject>> waterFalls;
    Ref<Transform> p1;
    Ref<Transform> p2;
    float distNum = 0;
    std::string AnimName;
    std::string AnimName2;
    Ref<AudioSource> aud;
    bool isPlayingSound = false;

    void onBegin() override;
    void onTick() override;
    static void reflect(TypeBuilder<WaterFallActivated>& t);
};

} // namespace qt
