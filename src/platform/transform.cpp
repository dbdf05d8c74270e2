// Transform placement, parenting and turns. Stored rotations go through exactRotation: unit
// length, and whole quarter turns exact however they were reached.
#include "platform/transform.hpp"

#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/reflect.hpp"

#include <algorithm>

namespace qt {
const TypeInfo* Transform::typeInfo() const {
    return &typeInfoOf<Transform>();
}

// The version rises on each write even when the push is skipped, because version() must show a
// second write made within the same sweep.
void Transform::markChanged() {
    TransformClock& clock = engine().transformClock();
    version_ = clock.nextVersion();
    if (pushedIn_ != clock.sweep) pushChange();
}

void Transform::pushChange() {
    // Depth first without recursion: a hostile level may nest deeply.
    static thread_local std::vector<Transform*> stack; // scratch, empty between calls
    const std::uint64_t sweep = engine().transformClock().sweep;
    // Pops only down to its own base, so entries already on the shared stack stay untouched.
    const std::size_t base = stack.size();
    stack.push_back(this);
    while (stack.size() > base) {
        Transform* t = stack.back();
        stack.pop_back();
        // A transform stamped with this sweep has had its subtree walked already, so the whole
        // branch is skipped.
        if (t->pushedIn_ == sweep) continue;
        t->pushedIn_ = sweep;
        if (t->colliders_ != 0) t->engine().physics().touch(t->gameObject());
        if (t->renderers_ != 0) t->engine().drawChanges().touch(t->gameObject());
        for (Transform* ch : t->children_) stack.push_back(ch);
    }
}

// Versions come from one rising clock, so the maximum along the chain grows whenever any link is
// written: own 7 under a parent at 12 reads 12, and a new write then yields at least 13.
std::uint64_t Transform::version() const {
    std::uint64_t v = version_;
    for (const Transform* p = parent_; p; p = p->parent_) v = std::max(v, p->version_);
    return v;
}

void Transform::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    markChanged();
}
void Transform::setLocalRotation(Quat q) {
    localRotation_ = exactRotation(q);
    markChanged();
}
void Transform::setLocalScale(Vec3 s) {
    localScale_ = s;
    markChanged();
}

Vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    return parent_->transformPoint(localPosition_);
}

Quat Transform::rotation() const {
    if (!parent_) return localRotation_;
    return parent_->rotation() * localRotation_;
}

// Multiplies axis by axis and ignores rotations, so a turned child under an unevenly scaled parent
// gets no shear.
Vec3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    return parent_->lossyScale() * localScale_;
}

// Order matters: scale, turn, then move. With scale 2, a turn carrying z onto x and position
// (10,0,0), local (0,0,1) becomes (0,0,2), (2,0,0), then (12,0,0).
Vec3 Transform::transformPoint(Vec3 local) const {
    return position() + rotation() * (lossyScale() * local);
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    const Vec3 s = lossyScale();
    const Vec3 d = glm::inverse(rotation()) * (world - position());
    // An axis scaled to zero cannot be inverted; it yields 0 instead of an infinity or NaN that
    // setPosition would store.
    return Vec3(s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0, s.z != 0 ? d.z / s.z : 0);
}

void Transform::setPosition(Vec3 p) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
    markChanged();
}

void Transform::setRotation(Quat q) {
    // Solves rotation() = parent * local for local, hence the parent's inverse on the left.
    localRotation_ =
        parent_ ? composeExact(glm::inverse(parent_->rotation()), q) : exactRotation(q);
    markChanged();
}

void Transform::translate(Vec3 delta, Space space) {
    // The delta is turned but not scaled, so a Self move covers its length in world units even
    // under a scaled parent.
    setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::rotate(Vec3 e, Space space) {
    const Quat turn = eulerToQuat(e);
    if (space == Space::Self)
        setLocalRotation(composeExact(localRotation_, turn));
    else
        setRotation(composeExact(turn, rotation()));
}

void Transform::rotateAround(Vec3 axis, float degrees, Space space) {
    const Quat turn = angleAxis(degrees, axis);
    if (space == Space::Self)
        setLocalRotation(composeExact(localRotation_, turn));
    else
        setRotation(composeExact(turn, rotation()));
}

// Counts the transform itself as its own child, which setParent relies on to refuse parenting to
// itself.
bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* p = this; p; p = p->parent_)
        if (p == &other) return true;
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

void Transform::setParent(Transform* p, bool keepWorld) {
    if (p == parent_) return;
    // A cycle would make the parent walks in version() and root() endless.
    if (p && p->isChildOf(*this)) return;
    // World placement must be read before parent_ changes, since these getters walk the current
    // chain.
    const Vec3 wp = position();
    const Quat wr = rotation();
    const Vec3 ws = lossyScale();
    Engine& e = engine();
    if (parent_)
        std::erase(parent_->children_, this);
    else if (inRoots_)
        e.dropRoot(*this);
    parent_ = p;
    // Objects outside the scene (staged, templates) keep out of the scene's root list.
    if (p)
        p->children_.push_back(this);
    else if (gameObject().isLive())
        e.addRoot(*this);
    if (keepWorld) {
        localRotation_ = p ? composeExact(glm::inverse(p->rotation()), wr) : wr;
        localPosition_ = p ? p->inverseTransformPoint(wp) : wp;
        const Vec3 ps = p ? p->lossyScale() : Vec3(1, 1, 1);
        // World scale 3 under a parent scale of 2 stores 1.5; on a zero parent axis the world
        // value is stored undivided.
        localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                           ps.z != 0 ? ws.z / ps.z : ws.z);
    }
    // Also needed without keepWorld: the fresh version keeps version() from dropping when the new
    // ancestors are older.
    markChanged();
    gameObject().refreshActiveInHierarchy(p ? p->gameObject().activeInHierarchy() : true);
}

Transform& Transform::child(int i) const {
    if (i < 0 || i >= int(children_.size()))
        throw ContentError("child index " + std::to_string(i) + " outside " +
                           std::to_string(children_.size()) + " children");
    return *children_[std::size_t(i)];
}

int Transform::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : engine().roots_;
    auto it = std::find(list.begin(), list.end(), this);
    // A transform missing from the list, such as an unlisted parentless one, reports 0, the same
    // as a first sibling.
    return it == list.end() ? 0 : int(it - list.begin());
}

} // namespace qt
