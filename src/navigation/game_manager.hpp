// GameManager: the level's singleton that opens and closes connections from rotations every frame
// and owns the pivots (arrow-key quarter turns, the button turn, object hiding, R reload, drags).
#pragma once

#include "navigation/path_condition.hpp"
#include "platform/behaviour.hpp"

#include <vector>

namespace qt {

class PlayerController;

class GameManager final : public Behaviour {
    QT_COMPONENT(GameManager)
    /// The manager spawned last in `world`; empty once it is destroyed.
    static Ref<GameManager>& latest(Engine& world);

    Ref<PlayerController> player;
    std::vector<PathCondition> pathConditions;
    std::vector<Ref<Transform>> pivots;
    std::vector<Ref<Transform>> objectsToHide;
    Quat OriginalRotation{0, 0, 0, 0};
    float startAngle = 0;

    void onSpawn() override;
    void onTick() override;

    /// Turn the second pivot (pivots[1]) to world Euler (0, 0, 90); nothing when it is not listed.
    void RotateRightPivot();

    // Pointer-drag actions on the main pivot (pivots[0], a content error when not listed).
    void Dag();
    void MouseDown();
    void MouseHeld();
    void did();
    void Upper();
    void Dragg();

    static void reflect(TypeBuilder<GameManager>& t);

  private:
    void applyPathConditions();
    /// pivots[0], or nullptr when the list is empty (an empty entry is a content error).
    Transform* mainPivot() const;
    Transform& needMainPivot() const;
    void quarterTurn(Vec3 axis, float degrees);
};

} // namespace qt
