// Diagnostic components.
#include "platform/diagnostics.hpp"

#include "platform/engine.hpp"

namespace qt {

void LogOverlaps::onOverlapBegin(Collider& other) {
    ++begins;
    log(gameObject().name + " overlap begin " + other.gameObject().name);
}

void LogOverlaps::onOverlapEnd(Collider& other) {
    ++ends;
    log(gameObject().name + " overlap end " + other.gameObject().name);
}

void LogOverlaps::onPress() {
    log(gameObject().name + " pressed");
}

void LogOverlaps::reflect(TypeBuilder<LogOverlaps>& t) {
    t.field("begins", &LogOverlaps::begins).field("ends", &LogOverlaps::ends);
}

void LogTimer::onBegin() {
    callLater("Fire", delay);
}

void LogTimer::Fire() {
    ++fired;
    log(message);
    if (repeat) callLater("Fire", delay);
}

void LogTimer::reflect(TypeBuilder<LogTimer>& t) {
    t.field("delay", &LogTimer::delay)
        .field("message", &LogTimer::message)
        .field("repeat", &LogTimer::repeat)
        .field("fired", &LogTimer::fired)
        .action("Fire", &LogTimer::Fire);
}

void TweenTo::onBegin() {
    Sequence& s = engine().tweens().sequence();
    s.append(moveTo(transform(), to, duration).setEase(linear ? Ease::Linear : Ease::OutQuad));
    s.appendCallback(*this, [this] {
        arrived = true;
        log(gameObject().name + " arrived");
    });
}

void TweenTo::reflect(TypeBuilder<TweenTo>& t) {
    t.field("to", &TweenTo::to)
        .field("duration", &TweenTo::duration)
        .field("linear", &TweenTo::linear)
        .field("arrived", &TweenTo::arrived);
}

void CountLaunches::onBegin() {
    SettingsStore& s = engine().settings();
    const int v = s.get(key, 0) + 1;
    s.set(key, v);
    log(key + " = " + std::to_string(v));
}

void CountLaunches::reflect(TypeBuilder<CountLaunches>& t) {
    t.field("key", &CountLaunches::key);
}

} // namespace qt
