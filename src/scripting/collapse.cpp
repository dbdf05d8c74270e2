// The quake and the collapse it brings.
#include "scripting/collapse.hpp"

#include "platform/engine.hpp"
#include "platform/reflect.hpp"
#include "platform/tags.hpp"

namespace qt {

// Whatever active state the scene saved for `can`, the level starts with it shown, so the hiding
// on entry is always visible.
void explode::onBegin() {
    can->setActive(true);
}

void explode::onOverlapBegin(Collider& other) {
    if (!hasTag(other, "Player")) return;
    // The delayed call is made by name, so this string has to stay the same as the action name
    // registered in reflect. `can` is hidden at once, while the quake waits out the two seconds.
    can->setActive(false);
    // Every entry asks again; once the quake is on, repeats only set the flag again.
    callLater("quaker", 2.0f);
}

// Copying the flag every frame means that whoever changes `qk`, quaker here or destroythis::firstm
// from outside, needs no call to the animator; the change shows at the next tick.
void explode::onTick() {
    anim->setBool("quake", qk);
}

void explode::quaker() {
    qk = true;
}

QT_TYPE_INFO(explode)

void explode::reflect(TypeBuilder<explode>& t) {
    t.doc("Starts a quake two seconds after the heroine enters (animator bool \"quake\")");
    t.field(QT_FIELD(anim))
        .doc("Animator whose \"quake\" it sets")
        .field(QT_FIELD(qk))
        .doc("State: the quake is on")
        .field(QT_FIELD(can))
        .doc("Object hidden when she enters")
        .action("quaker", &explode::quaker);
}

// Two separate holds are set because they are released separately: kinematic keeps forces off the
// pieces until firstm, and gravity stays off so that they do not drop until secondm.
void destroythis::onBegin() {
    for (const Ref<Rigidbody>& b : rb) {
        b->useGravity = false;
        b->isKinematic = true;
    }
}

// Meant to run before secondm. It frees the pieces but leaves gravity off, so they can be knocked
// about yet do not fall on their own.
void destroythis::firstm() {
    ep->qk = false;
    for (const Ref<Rigidbody>& b : rb) b->isKinematic = false;
    for (const Ref<GameObject>& g : gm)
        if (GameObject* o = g.get()) engine().destroy(*o); // a second firstm finds them gone
    anim->setTrigger("ct");
    aud1->stop();
    aud2->play();
}

// Touches gravity alone. After firstm the pieces are dynamic and start to fall.
void destroythis::secondm() {
    for (const Ref<Rigidbody>& b : rb) b->useGravity = true;
}

// `ass` is driven only by this pair of actions; the swap of `aud1` and `aud2` in firstm leaves it
// alone.
void destroythis::assPlay() {
    ass->play();
}

void destroythis::assStop() {
    ass->stop();
}

QT_TYPE_INFO(destroythis)

void destroythis::reflect(TypeBuilder<destroythis>& t) {
    t.doc("A collapse in two steps (its actions): pieces held, then loose, then falling");
    t.field(QT_FIELD(rb))
        .doc("The pieces")
        .field(QT_FIELD(ep))
        .doc("The quake it ends")
        .field(QT_FIELD(gm))
        .doc("Objects destroyed in the first step")
        .field(QT_FIELD(ass))
        .doc("Sound of its own play and stop actions")
        .field(QT_FIELD(aud1))
        .doc("Sound stopped in the first step")
        .field(QT_FIELD(aud2))
        .doc("Sound played in the first step")
        .field(QT_FIELD(anim))
        .doc("Animator that gets \"ct\" in the first step")
        .action("firstm", &destroythis::firstm)
        .action("secondm", &destroythis::secondm)
        .action("assPlay", &destroythis::assPlay)
        .action("assStop", &destroythis::assStop);
}

// Gravity is not touched here, so a body saved with gravity off comes loose but does not fall. A
// repeated entry finds the bodies dynamic already and only calls play on the particles again.
void rigidDestroy::onOverlapBegin(Collider& other) {
    if (!hasTag(other, TagUse)) return;
    for (const Ref<Rigidbody>& b : rb) b->isKinematic = false;
    for (const Ref<ParticleSystem>& p : pat) p->play();
}

QT_TYPE_INFO(rigidDestroy)

void rigidDestroy::reflect(TypeBuilder<rigidDestroy>& t) {
    t.doc("Lets bodies loose and starts particles when something with the tag enters");
    t.field(QT_FIELD(rb))
        .doc("Bodies made dynamic")
        .field(QT_FIELD(pat))
        .doc("Particles started")
        .field(QT_FIELD(TagUse))
        .doc("Tag of what sets it off");
}

} // namespace qt
