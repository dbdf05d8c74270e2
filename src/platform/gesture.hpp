// How a player operates a behaviour, declared in its type's table beside its fields: a tap on an
// object, a drag about a pivot, a slide along an axis between limits, a key, an on-screen button.
// The solver tries what these declare, and an editor can offer the same, without knowing any
// behaviour's type. A type declares them in its reflect(): `t.gesture(gesture::key("Left"))`.
#pragma once

#include "platform/math.hpp"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace qt {

class GameObject;

enum class GestureKind {
    Tap,    // a tap on an object
    Turn,   // a drag about a pivot's screen point, by whole sweeps
    Slide,  // a press on a handle and a drag that moves it along an axis between limits
    Key,    // a key press
    Button, // a click of an on-screen button
    Menu,   // a button bound to this type's actions works a menu, not the level
};

/// A slide's limits (of the slid world coordinate) and what drives it: the pointer's vertical or
/// horizontal travel, times a gain (0: the handle is locked).
struct SlideAxis {
    float min = 0, max = 0;
    bool vertical = false;
    float gain = 1;
};

/// One declared gesture. `self` is the instance pointer of the declaring type
/// (TypeInfo::constSelf).
struct GestureInfo {
    GestureKind kind = GestureKind::Tap;
    /// Key: the key's name as the input knows it ("Left").
    std::string key;
    /// Turn: the sweeps a player makes, in degrees (positive: counter-clockwise on the screen).
    std::vector<float> sweeps;
    /// Tap, Turn, Slide, Button: the object the gesture is made on as things stand (the block
    /// tapped, the pivot turned about, the handle pressed, the button clicked); nullptr when it
    /// cannot be made now (switched off, nothing to turn).
    std::function<GameObject*(const void* self)> target;
    /// Tap: the world point the tap aims at.
    std::function<Vec3(const void* self)> aim;
    /// Tap: true while a tap that lands on the object itself would only show where it landed (a
    /// block no open way leads to), which a search need not try. May be empty: never.
    std::function<bool(const void* self)> inert;
    /// Slide: its limits and drive as things stand.
    std::function<SlideAxis(const void* self)> slide;
};

namespace gesture {

/// A tap on the object `target(self)` names, aimed at `aim(self)`; `inert(self)` as above.
template <class T, class Target, class Aim, class Inert>
GestureInfo tap(Target target, Aim aim, Inert inert) {
    GestureInfo g;
    g.kind = GestureKind::Tap;
    g.target = [target](const void* s) -> GameObject* { return target(*static_cast<const T*>(s)); };
    g.aim = [aim](const void* s) { return aim(*static_cast<const T*>(s)); };
    g.inert = [inert](const void* s) { return inert(*static_cast<const T*>(s)); };
    return g;
}

/// A drag about the pivot `pivot(self)` names, by each of `sweeps` degrees.
template <class T, class Pivot> GestureInfo turn(Pivot pivot, std::vector<float> sweeps) {
    GestureInfo g;
    g.kind = GestureKind::Turn;
    g.sweeps = std::move(sweeps);
    g.target = [pivot](const void* s) -> GameObject* { return pivot(*static_cast<const T*>(s)); };
    return g;
}

/// A slide of the handle `handle(self)` names, within and by what `axis(self)` says.
template <class T, class Handle, class Axis> GestureInfo slide(Handle handle, Axis axis) {
    GestureInfo g;
    g.kind = GestureKind::Slide;
    g.target = [handle](const void* s) -> GameObject* { return handle(*static_cast<const T*>(s)); };
    g.slide = [axis](const void* s) { return axis(*static_cast<const T*>(s)); };
    return g;
}

/// A press of the key `name`.
inline GestureInfo key(std::string name) {
    GestureInfo g;
    g.kind = GestureKind::Key;
    g.key = std::move(name);
    return g;
}

/// A click of the button on `target(self)`.
template <class T, class Target> GestureInfo button(Target target) {
    GestureInfo g;
    g.kind = GestureKind::Button;
    g.target = [target](const void* s) -> GameObject* { return target(*static_cast<const T*>(s)); };
    return g;
}

/// Buttons bound to this type's actions open or close a menu.
inline GestureInfo menu() {
    GestureInfo g;
    g.kind = GestureKind::Menu;
    return g;
}

} // namespace gesture

} // namespace qt
