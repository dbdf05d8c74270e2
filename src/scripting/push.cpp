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
    pc->setWalking(true, *this);
    pushed = true;
    move = true;
}

void Push::onTick() {
    if (move) callLater("Pushing", pushTime);
}

void Push::Pushing() {
    p2->transform().translate(Vec3(num1, num2, num));
}

QT_TYPE_INFO(Push)

void Push::reflect(TypeBuilder<Push>& t) {
    t.field(QT_FIELD(p2))
        .field(QT_FIELD(pc))
        .field(QT_FIELD(move))
        .field(QT_FIELD(player))
        .field(QT_FIELD(num1))
        .field(QT_FIELD(num2))
        .field(QT_FIELD(num))
        .field(QT_FIELD(pushed))
        .field(QT_FIELD(pushTime))
        .field(QT_FIELD(p2Active))
        .field(QT_FIELD(p2Active2))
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
    t.field(QT_FIELD(pot)).field(QT_FIELD(pushed));
}

void pushedToFalse::onOverlapBegin(Collider& other) {
    if (!hasTag(other, "Player")) return;
    if (pu->pushed) {
        pu->pushed = false;
        pu->move = false;
        // The next run goes along z only: num1 and num2 keep what the stop left (0 after a stop).
        pu->num = 0.2f;
        for (const Ref<Transform>& tr : playerTrans) tr->setEulerAngles(turnNum);
    }
    if (pus->pushed) pus->pushed = false;
}

QT_TYPE_INFO(pushedToFalse)

void pushedToFalse::reflect(TypeBuilder<pushedToFalse>& t) {
    t.field(QT_FIELD(pu))
        .field(QT_FIELD(pus))
        .field(QT_FIELD(playerTrans))
        .field(QT_FIELD(turnNum));
}

} // namespace qt
