// The quake and the collapse it brings.
#include "scripting/collapse.hpp"

#include "platform/engine.hpp"
#include "platform/reflect.hpp"
#include "platform/tags.hpp"

namespace qt {

// Runs a quake from the player's arrival to the fall of a structure. The shared state is the flag
// qk: a delayed call raises it, onTick copies it to the animator, and firstm lowers it through ep.
// The pieces are released in two steps, firstm making them dynamic and secondm giving them weight.
void explode::onBegin() {
    can->setActive(true);
}

void explode::onOverlapBegin(Collider& other) {
    if (!hasTag(other, "Player")) return;
    can->setActive(false);
    // Every entry asks again; once the quake is on, repeats only set the flag again.
    callLater("quaker", 2.0f);
}

void explode::onTick() {
    // Written every frame, so a change to qk made from outside, as firstm does, reaches the
    // animator without a further call.
    anim->setBool("quake", qk);
}

void explode::quaker() {
    qk = true;
}

QT_TYPE_INFO(explode)

void explode::reflect(TypeBuilder<explode>& t) {
    t.field(QT_FIELD(anim))
        .field(QT_FIELD(qk))
        .field(QT_FIELD(can))
        .action("quaker", &explode::quaker);
}

void destroythis::onBegin() {
    for (const Ref<Rigidbody>& b : rb) {
        // Gravity is cleared as well as kinematic set, so that firstm can free the pieces without
        // them dropping at once.
        b->useGravity = false;
        b->isKinematic = true;
    }
}

void destroythis::firstm() {
    // Comes first because it needs ep; the steps below don't.
    ep->qk = false;
    for (const Ref<Rigidbody>& b : rb) b->isKinematic = false;
    for (const Ref<GameObject>& g : gm)
        if (GameObject* o = g.get()) engine().destroy(*o); // a second firstm finds them gone
    anim->setTrigger("ct");
    aud1->stop();
    aud2->play();
}

void destroythis::secondm() {
    for (const Ref<Rigidbody>& b : rb) b->useGravity = true;
}

void destroythis::assPlay() {
    ass->play();
}

void destroythis::assStop() {
    ass->stop();
}

QT_TYPE_INFO(destroythis)

void destroythis::reflect(TypeBuilder<destroythis>& t) {
    t.field(QT_FIELD(rb))
        .field(QT_FIELD(ep))
        .field(QT_FIELD(gm))
        .field(QT_FIELD(ass))
        .field(QT_FIELD(aud1))
        .field(QT_FIELD(aud2))
        .field(QT_FIELD(anim))
        .action("firstm", &destroythis::firstm)
        .action("secondm", &destroythis::secondm)
        .action("assPlay", &destroythis::assPlay)
        .action("assStop", &destroythis::assStop);
}

void rigidDestroy::onOverlapBegin(Collider& other) {
    if (!hasTag(other, TagUse)) return;
    // Only the kinematic flag changes here, so a piece with useGravity off is loosened but doesn't
    // fall.
    for (const Ref<Rigidbody>& b : rb) b->isKinematic = false;
    for (const Ref<ParticleSystem>& p : pat) p->play();
}

QT_TYPE_INFO(rigidDestroy)

void rigidDestroy::reflect(TypeBuilder<rigidDestroy>& t) {
    t.field(QT_FIELD(rb)).field(QT_FIELD(pat)).field(QT_FIELD(TagUse));
}

} // namespace qt
