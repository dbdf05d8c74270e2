// The pointer paths of the script's `turn @Pivot DEGREES` and `slide @Handle AMOUNT`: where a
// player would press and how the pointer would travel, frame by frame, so that the drag goes in
// through the same input as a hand's. The solver performs its drags with the same commands.
#pragma once

#include "platform/math.hpp"

#include <string>
#include <variant>
#include <vector>

namespace qt {
class Engine;
class GameObject;
} // namespace qt

namespace qt::runner {

/// Degrees of pointer sweep per frame of a turn: small enough that the pointer's angle about the
/// pivot never jumps across the half turn.
inline constexpr float kTurnStep = 15.0f;
/// Pixels the pointer travels per frame of a slide.
inline constexpr float kSlideStep = 4.0f;
/// The most frames one turn or slide may take: beyond, the amount is a typo.
inline constexpr int kMaxGestureFrames = 10000;

/// Press at `press`, then one frame per entry of `moves` (the pointer there), then release.
struct Gesture {
    Vec2 press{0, 0};
    std::vector<Vec2> moves;
};

/// Why a gesture cannot be made: the message names the object.
struct GestureFault {
    std::string message;
};

/// A sweep of `degrees` (positive: counter-clockwise on the screen) about the screen point of
/// `pivot`, which a rotator (rotar, siderotate) or the level's GameManager turns; it starts on
/// empty screen, where the press taps nothing.
std::variant<Gesture, GestureFault> turnGesture(Engine& e, GameObject& pivot, float degrees);

/// A press on `handle` (an object with a slider handle: MOVELEFTRIGHT, MOVEUPDOWN, MoveUpDownLots,
/// moveOnXaxis) and a pointer travel that moves it `amount` world units along its axis (positive:
/// towards its max), through the handle's gain; a locked handle (gain 0) gets the travel of gain 1.
std::variant<Gesture, GestureFault> slideGesture(Engine& e, GameObject& handle, float amount);

} // namespace qt::runner
