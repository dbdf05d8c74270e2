// The level manager's frame: path conditions always, then (unless the heroine walks) the arrow-key
// quarter turns, object hiding and the R reload; plus the button turn of the second pivot.
#include "navigation/game_manager.hpp"

#include "flow/scene_order.hpp"
#include "navigation/player_controller.hpp"
#include "navigation/walkable.hpp"
#include "platform/engine.hpp"
#include "platform/pointer.hpp"
#include "platform/reflect.hpp"

namespace qt {

namespace {
struct Latest {
    Ref<GameManager> manager;
};
} // namespace

Ref<GameManager>& GameManager::latest(Engine& world) {
    return world.worldState<Latest>().manager;
}

void GameManager::onSpawn() {
    latest(engine()) = this;
}

void GameManager::applyPathConditions() {
    for (const PathCondition& pc : pathConditions) {
        std::size_t holding = 0;
        for (const Condition& c : pc.conditions)
            if (eulerEqual(c.conditionObject->eulerAngles(), c.eulerAngle)) ++holding;
        const bool open = holding == pc.conditions.size();
        for (const SinglePath& p : pc.paths) p.block->setPathActive(p.index, open, *this);
    }
}

Transform* GameManager::mainPivot() const {
    if (pivots.empty()) return nullptr;
    return &*pivots[0];
}

Transform& GameManager::needMainPivot() const {
    Transform* p = mainPivot();
    if (!p) throw ContentError("pivots lists no main pivot");
    return *p;
}

void GameManager::quarterTurn(Vec3 axis, float degrees) {
    Transform* pivot = mainPivot();
    if (!pivot) return;
    // A turn still running jumps to its end first, so turns always add up to whole quarter turns.
    engine().tweens().complete(*pivot);
    engine().tweens().play(rotateBy(*pivot, axis, degrees, 0.6f).setEase(Ease::OutBack));
}

void GameManager::onTick() {
    applyPathConditions();
    // A level without a heroine keeps its conditions and nothing else.
    const PlayerController* pc = player.get();
    if (!pc || pc->walking) return;

    const Input& in = input();
    if (in.keyDown("Right") || in.keyDown("Left"))
        quarterTurn(Vec3(0, 1, 0), in.keyHeld("Right") ? 90.0f : -90.0f);
    if (in.keyDown("Up") || in.keyDown("Down"))
        quarterTurn(Vec3(1, 0, 0), in.keyHeld("Up") ? 90.0f : -90.0f);

    if (const Transform* pivot = mainPivot()) {
        // Read once: showing or hiding an object leaves the pivot where it is.
        const float y = pivot->eulerAngles().y;
        const bool show = y > 45.0f && y < 135.0f;
        for (const Ref<Transform>& o : objectsToHide) o->gameObject().setActive(show);
    }

    if (in.keyDown("R")) reloadActiveScene(engine(), true);
}

void GameManager::RotateRightPivot() {
    if (pivots.size() < 2) return;
    Transform& p = *pivots[1];
    engine().tweens().complete(p);
    engine().tweens().play(rotateTo(p, eulerToQuat(Vec3(0, 0, 90)), 0.6f).setEase(Ease::OutBack));
}

void GameManager::MouseDown() {
    Transform& pivot = needMainPivot();
    OriginalRotation = pivot.rotation();
    startAngle = pointerAngleAbout(engine(), pivot);
}

void GameManager::MouseHeld() {
    Transform& pivot = needMainPivot();
    const float a = pointerAngleAbout(engine(), pivot) - startAngle;
    const float y = quatToEuler(angleAxis(a, pivot.up())).y;
    pivot.setRotation(OriginalRotation * eulerToQuat(Vec3(0, -y, 0)));
}

void GameManager::Dag() {
    // Both halves ask for the press frame: on it both run, on every other frame neither.
    if (input().pointerDown()) MouseDown();
    if (input().pointerDown()) MouseHeld();
}

void GameManager::did() {
    OriginalRotation = needMainPivot().rotation();
}

void GameManager::Upper() {
    Transform& pivot = needMainPivot();
    pivot.setEulerAngles(roundQuarter(pivot.eulerAngles()));
}

void GameManager::Dragg() {
    const float v = input().axis("Mouse X");
    if (v == 0.0f) return;
    needMainPivot().rotate(Vec3(0, v > 0 ? 15.0f : -15.0f, 0), Space::Self);
}

QT_TYPE_INFO(GameManager)

void GameManager::reflect(TypeBuilder<GameManager>& t) {
    t.doc("The level's manager: path conditions every frame, the pivots' quarter turns by key and "
          "button block, R to restart");
    t.field(QT_FIELD(player))
        .doc("The heroine; while she walks, keys and R wait")
        .field(QT_FIELD(pathConditions))
        .doc("Connections opened only while objects stand at given rotations")
        .field(QT_FIELD(pivots))
        .doc("Entry 0 turns with the arrow keys; entry 1 is turned by button blocks")
        .field(QT_FIELD(objectsToHide))
        .doc("Shown only while the main pivot's yaw is between 45 and 135 degrees")
        .field(QT_FIELD(OriginalRotation))
        .doc("Drag state: the main pivot's rotation when the drag began")
        .field(QT_FIELD(startAngle))
        .doc("Drag state: the pointer's angle about the main pivot when the drag began")
        .action("RotateRightPivot", &GameManager::RotateRightPivot)
        .action("Dag", &GameManager::Dag)
        .action("MouseDown", &GameManager::MouseDown)
        .action("MouseHeld", &GameManager::MouseHeld)
        .action("did", &GameManager::did)
        .action("Upper", &GameManager::Upper)
        .action("Dragg", &GameManager::Dragg)
        // The main pivot's quarter turns; R (a restart) is no move in the level.
        .gesture(gesture::key("Left"))
        .gesture(gesture::key("Right"))
        .gesture(gesture::key("Up"))
        .gesture(gesture::key("Down"));
}

} // namespace qt
