// Diagnostic components.
#include "platform/diagnostics.hpp"

#include "platform/engine.hpp"
#include "platform/reflect.hpp"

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

QT_TYPE_INFO(LogOverlaps)

void LogOverlaps::reflect(TypeBuilder<LogOverlaps>& t) {
    t.doc("Test helper: logs each overlap begin and end and each press on its object");
    t.field(QT_FIELD(begins))
        .doc("Overlaps begun so far")
        .field(QT_FIELD(ends))
        .doc("Overlaps ended so far");
}

// `delay` is read at the moment of the request, so changing it later affects only the next one.
void LogTimer::onBegin() {
    callLater("Fire", delay);
}

void LogTimer::Fire() {
    ++fired;
    log(message);
    // A repeat is a new request made from inside the call, so the wait counts from the frame that
    // ran it: with a delay of 1, a call that runs at 1.02 is next due at 2.02. Clearing `repeat`
    // ends the chain at the next call.
    if (repeat) callLater("Fire", delay);
}

QT_TYPE_INFO(LogTimer)

void LogTimer::reflect(TypeBuilder<LogTimer>& t) {
    t.doc("Test helper: logs its message some seconds after it begins");
    // The action name must stay the same as the string given to callLater, which finds the method
    // through this table.
    t.field(QT_FIELD(delay))
        .doc("Seconds before the message")
        .field(QT_FIELD(message))
        .doc("What it logs")
        .field(QT_FIELD(repeat))
        .doc("Logs again every `delay` seconds")
        .field(QT_FIELD(fired))
        .doc("Times it has logged so far")
        .action("Fire", &LogTimer::Fire);
}

void TweenTo::onBegin() {
    // The callback is appended behind the move, so `arrived` turns true only after the move has
    // had its full duration.
    Sequence& s = engine().tweens().sequence();
    s.append(moveTo(transform(), to, duration).setEase(linear ? Ease::Linear : Ease::OutQuad));
    s.appendCallback(*this, [this] {
        arrived = true;
        log(gameObject().name + " arrived");
    });
}

QT_TYPE_INFO(TweenTo)

void TweenTo::reflect(TypeBuilder<TweenTo>& t) {
    t.doc("Test helper: tweens its object to a world position when it begins and logs on arrival");
    t.field(QT_FIELD(to))
        .doc("World position to reach")
        .field(QT_FIELD(duration))
        .doc("Seconds the move takes")
        .field(QT_FIELD(linear))
        .doc("Constant speed instead of easing out")
        .field(QT_FIELD(arrived))
        .doc("Set once the move is done");
}

void CountLaunches::onBegin() {
    SettingsStore& s = engine().settings();
    // A key never written reads as 0, so the first run stores and logs 1. The engine writes
    // changed settings to disk at the end of its step.
    const int v = s.get(key, 0) + 1;
    s.set(key, v);
    log(key + " = " + std::to_string(v));
}

QT_TYPE_INFO(CountLaunches)

void CountLaunches::reflect(TypeBuilder<CountLaunches>& t) {
    t.doc("Test helper: adds one to a persisted integer when it begins and logs it");
    t.field(QT_FIELD(key)).doc("Settings key it counts under");
}

} // namespace qt
