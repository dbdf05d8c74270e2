// Diagnostic components.
#include "platform/diagnostics.hpp"

#include "platform/engine.hpp"
#include "platform/reflect.hpp"

namespace qt {

// Four behaviours that exercise engine services and log the outcome: overlap and press hooks,
// scheduled calls, tweens and the settings store. The engine drives them through hooks, and their
// reflect tables expose the fields and the one action that is called by name.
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

QT_TYPE_INFO(LogOverlaps)

void LogOverlaps::reflect(TypeBuilder<LogOverlaps>& t) {
    t.field(QT_FIELD(begins)).field(QT_FIELD(ends));
}

void LogTimer::onBegin() {
    // The name is looked up in the action table, so it must match the one registered in reflect.
    callLater("Fire", delay);
}

void LogTimer::Fire() {
    ++fired;
    log(message);
    // Counted from the game time at which this call runs, so lateness adds up: with delay 1, a
    // call run at 1.02 makes the next one due at 2.02.
    if (repeat) callLater("Fire", delay);
}

QT_TYPE_INFO(LogTimer)

void LogTimer::reflect(TypeBuilder<LogTimer>& t) {
    t.field(QT_FIELD(delay))
        .field(QT_FIELD(message))
        .field(QT_FIELD(repeat))
        .field(QT_FIELD(fired))
        .action("Fire", &LogTimer::Fire);
}

void TweenTo::onBegin() {
    Sequence& s = engine().tweens().sequence();
    s.append(moveTo(transform(), to, duration).setEase(linear ? Ease::Linear : Ease::OutQuad));
    // Appended after the move, so it runs when the object has arrived.
    s.appendCallback(*this, [this] {
        arrived = true;
        log(gameObject().name + " arrived");
    });
}

QT_TYPE_INFO(TweenTo)

void TweenTo::reflect(TypeBuilder<TweenTo>& t) {
    t.field(QT_FIELD(to))
        .field(QT_FIELD(duration))
        .field(QT_FIELD(linear))
        .field(QT_FIELD(arrived));
}

void CountLaunches::onBegin() {
    SettingsStore& s = engine().settings();
    // A key not stored yet counts as 0, so the first run logs 1.
    const int v = s.get(key, 0) + 1;
    s.set(key, v);
    log(key + " = " + std::to_string(v));
}

QT_TYPE_INFO(CountLaunches)

void CountLaunches::reflect(TypeBuilder<CountLaunches>& t) {
    t.field(QT_FIELD(key));
}

} // namespace qt
