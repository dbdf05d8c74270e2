// Pushers: the substitute's scheduled steps and the three-state cycle of Push, PushStop and
// pushedToFalse.
#include "scripting/push.hpp"

#include "navigation/player_controller.hpp"
#include "platform/reflect.hpp"
#include "platform/tags.hpp"
#include "platform/transform.hpp"

namespace qt {

void Push::onBegin() {
    p2->setActive(p2Active);
    pushed = false;
}

void Push::onOverlapBegin(Collider& other) {
    // A second collider of the heroine entering mid-push must not restart it.
    if (!hasTag(other, "Player") || pushed) return;
    p2->setActive(p2Active2);
    player->setActive(false);
    // Marks the heroine as walking, which holds back taps until PushStop sets it to false again.
    pc->setWalking(true, *this);
    pushed = true;
    // From the next tick on this makes onTick request steps; `pushed` guards against a restart,
    // while `move` alone drives the requests.
    move = true;
}

void Push::onTick() {
    // `pushTime` delays the steps but does not space them out. At 60 frames a second and
    // `pushTime` 0.5, the first step comes after half a second, then about one per frame, with
    // some 30 requests waiting at a time.
    if (move) callLater("Pushing", pushTime);
}

void Push::Pushing() {
    // The step is per call and not scaled by frame time: `num` 0.2 at 60 calls a second makes
    // about 12 units a second. The fields are read when the call runs, so a change also reaches
    // requests already waiting.
    p2->transform().translate(Vec3(num1, num2, num));
}

QT_TYPE_INFO(Push)

void Push::reflect(TypeBuilder<Push>& t) {
    t.doc("Pushes the heroine along: hides her, shows a stand-in and moves it step by step");
    t.field(QT_FIELD(p2))
        .doc("The stand-in shown and moved")
        .field(QT_FIELD(pc))
        .doc("The heroine whose taps wait during the push")
        .field(QT_FIELD(move))
        .doc("State: steps are being requested")
        .field(QT_FIELD(player))
        .doc("The heroine's object, hidden when the push starts")
        .field(QT_FIELD(num1))
        .doc("Step along the stand-in's own x, per call")
        .field(QT_FIELD(num2))
        .doc("Step along its own y, per call")
        .field(QT_FIELD(num))
        .doc("Step along its own z, per call")
        .field(QT_FIELD(pushed))
        .doc("State: the push has started")
        .field(QT_FIELD(pushTime))
        .doc("Seconds between a request and its step")
        .field(QT_FIELD(p2Active))
        .doc("The stand-in shows from the start")
        .field(QT_FIELD(p2Active2))
        .doc("The stand-in shows once the push starts")
        .action("Pushing", &Push::Pushing);
}

void PushStop::onOverlapBegin(Collider& other) {
    if (!hasTag(other, "Player") || !pot->pushed || pushed) return;
    // `move` stays on: the calls keep coming due, each with a zero step.
    pot->num = 0;
    pot->num1 = 0;
    pot->num2 = 0;
    pot->pc->setWalking(false, *this);
    pushed = true;
}

QT_TYPE_INFO(PushStop)

void PushStop::reflect(TypeBuilder<PushStop>& t) {
    t.doc("Stops a push when the heroine's stand-in enters");
    t.field(QT_FIELD(pot))
        .doc("The push it stops")
        .field(QT_FIELD(pushed))
        .doc("State: it has fired");
}

// The push and its stop are checked separately, so each is re-armed only if it had fired.
void pushedToFalse::onOverlapBegin(Collider& other) {
    if (!hasTag(other, "Player")) return;
    if (pu->pushed) {
        // Clearing `pushed` lets the next entry start a push again; clearing `move` ends new
        // requests, though those already waiting still come due.
        pu->pushed = false;
        pu->move = false;
        // The next run goes along z only: num1 and num2 keep what the stop left (0 after a stop).
        pu->num = 0.2f;
        // The angles are absolute, not added to the current heading, so each pass leaves the
        // transforms facing the same way.
        for (const Ref<Transform>& tr : playerTrans) tr->setEulerAngles(turnNum);
    }
    if (pus->pushed) pus->pushed = false;
}

QT_TYPE_INFO(pushedToFalse)

void pushedToFalse::reflect(TypeBuilder<pushedToFalse>& t) {
    t.doc("Ends a push and re-arms it and its stop, turning transforms to a heading");
    t.field(QT_FIELD(pu))
        .doc("The push it re-arms")
        .field(QT_FIELD(pus))
        .doc("The stop it re-arms")
        .field(QT_FIELD(playerTrans))
        .doc("Transforms turned")
        .field(QT_FIELD(turnNum))
        .doc("World Euler angles they are given");
}

} // namespace qt
