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

/// Where a turn about a pivot starts: the pivot's screen point, and the press on empty screen
/// round it at `angle` degrees.
struct TurnStart {
    Vec2 centre{0, 0}, press{0, 0};
    float angle = 0;
};

/// Where a turn about `pivot`, which a rotator (rotar, siderotate) or the level's GameManager
/// turns, starts: on empty screen, where the press taps nothing.
std::variant<TurnStart, GestureFault> turnStart(Engine& e, GameObject& pivot);
/// A sweep of `degrees` (positive: counter-clockwise on the screen) from `from`.
std::variant<Gesture, GestureFault> turnGesture(const TurnStart& from, float degrees);
/// Both: the sweep of `degrees` about `pivot`.
std::variant<Gesture, GestureFault> turnGesture(Engine& e, GameObject& pivot, float degrees);

/// Where a slide of a handle presses, and what drives it.
struct SlideStart {
    Vec2 press{0, 0};
    bool vertical = false; // driven by the pointer's vertical travel
    float gain = 1;        // the handle's invert factor (0: locked)
    std::string name;      // the handle, for messages
};

/// The press on `handle` (an object with a slider handle: MOVELEFTRIGHT, MOVEUPDOWN,
/// MoveUpDownLots, moveOnXaxis) and its drive.
std::variant<SlideStart, GestureFault> slideStart(Engine& e, GameObject& handle);
/// A pointer travel from `from` that moves the handle `amount` world units along its axis
/// (positive: towards its max), through the handle's gain; a locked handle (gain 0) gets the
/// travel of gain 1.
std::variant<Gesture, GestureFault> slideGesture(const SlideStart& from, float amount);
/// Both: the slide of `handle` by `amount`.
std::variant<Gesture, GestureFault> slideGesture(Engine& e, GameObject& handle, float amount);

class ScriptHost;
/// Make `g` on the host: press, one frame; each move, one frame; release, one frame.
void play(ScriptHost& host, const Gesture& g);
/// A tap at `at`: press, one frame; release, one frame.
void playTap(ScriptHost& host, Vec2 at);

} // namespace qt::runner
