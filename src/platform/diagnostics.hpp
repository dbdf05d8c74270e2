// Small components for checking a level by hand or by script: they log what the engine does to
// them. They carry no game rules; designers drop them into a scene to see overlaps, timers, tweens
// and settings at work (and the platform's own scene tests use them).
#pragma once

#include "platform/behaviour.hpp"

#include <string>

namespace qt {

/// Logs "<name> overlap begin <other>" / "... end ..." and "<name> pressed".
class LogOverlaps final : public Behaviour {
    QT_COMPONENT(LogOverlaps)
    int begins = 0;
    int ends = 0;
    void onOverlapBegin(Collider& other) override;
    void onOverlapEnd(Collider& other) override;
    void onPress() override;
    static void reflect(TypeBuilder<LogOverlaps>& t);
};

/// Logs `message` `delay` seconds after it begins (again and again with `repeat`).
class LogTimer final : public Behaviour {
    QT_COMPONENT(LogTimer)
    float delay = 1;
    std::string message = "timer";
    bool repeat = false;
    int fired = 0;
    void onBegin() override;
    void Fire();
    static void reflect(TypeBuilder<LogTimer>& t);
};

/// Tweens its object to world position `to` over `duration` when it begins; logs on arrival.
class TweenTo final : public Behaviour {
    QT_COMPONENT(TweenTo)
    Vec3 to{0, 0, 0};
    float duration = 1;
    bool linear = false;
    bool arrived = false;
    void onBegin() override;
    static void reflect(TypeBuilder<TweenTo>& t);
};

/// Adds one to the persisted integer `key` when it begins and logs "<key> = <value>".
class CountLaunches final : public Behaviour {
    QT_COMPONENT(CountLaunches)
    std::string key = "launches";
    void onBegin() override;
    static void reflect(TypeBuilder<CountLaunches>& t);
};

} // namespace qt
