// Pushers: the substitute's scheduled steps and the three-state cycle of Push, PushStop and
// pushedToFalse.
#include "scripting/push.hpp"

#include "navigation/player_controller.hpp"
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

void Push::reflect(TypeBuilder<Push>& t) {
    t.field("p2", &Push::p2)
        .field("pc", &Push::pc)
        .field("move", &Push::move)
        .field("player", &Push::player)
        .field("num1", &Push::num1)
        .field("num2", &Push::num2)
        .field("num", &Push::num)
        .field("pushed", &Push::pushed)
        .field("pushTime", &Push::pushTime)
        .field("p2Active", &Push::p2Active)
        .field("p2Active2", &Push::p2Active2)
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

void PushStop::reflect(TypeBuilder<PushStop>& t) {
    t.field("pot", &PushStop::pot).field("pushed", &PushStop::pushed);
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

void pushedToFalse::reflect(TypeBuilder<pushedToFalse>& t) {
    t.field("pu", &pushedToFalse::pu)
        .field("pus", &pushedToFalse::pus)
        .field("playerTrans", &pushedToFalse::playerTrans)
        .field("turnNum", &pushedToFalse::turnNum);
}

} // namespace qt
