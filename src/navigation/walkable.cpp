// Walk points, connection look-up and the walk-graph debug drawing of a block.
#include "navigation/walkable.hpp"

#include "navigation/player_controller.hpp"
#include "platform/debug_draw.hpp"
#include "platform/engine.hpp"
#include "platform/handle.hpp"
#include "platform/reflect.hpp"
#include "platform/transform.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace qt {

void WalkPath::reflect(TypeBuilder<WalkPath>& t) {
    t.doc("One outgoing connection of a block");
    t.field(QT_FIELD(target))
        .doc("The neighbouring block it leads to (a Walkable's object)")
        .field(QT_FIELD(active))
        .doc("The connection can be walked now");
}

Vec3 Walkable::GetWalkPoint() const {
    const Transform& tr = transform();
    const Vec3 up = tr.up();
    const float s = isStair ? stairOffset : 0.0f;
    // Two steps, as designers reason about it: lift by the offset, then lower a stair.
    const Vec3 q = tr.position() + up * walkPointOffset;
    return q - up * s;
}

const WalkPath& Walkable::path(int index) const {
    if (index < 0 || index >= int(possiblePaths.size()))
        throw ContentError("index " + std::to_string(index) + " outside possiblePaths (" +
                           std::to_string(possiblePaths.size()) + " entries)");
    return possiblePaths[std::size_t(index)];
}

void Walkable::setPathActive(int index, bool open, const Component& writer) {
    path(index); // an index outside the list ends the caller's hook
    WalkPath& p = possiblePaths[std::size_t(index)];
    p.lastWriter = writer.typeName();
    if (p.active == open) return; // watchers write every frame; only a change moves the count
    p.active = open;
    ++changes(engine());
}

namespace {
struct PathChanges {
    std::uint64_t count = 0;
};
} // namespace

std::uint64_t& Walkable::changes(Engine& world) {
    return world.worldState<PathChanges>().count;
}

std::uint64_t Walkable::pathChanges(Engine& world) {
    return changes(world);
}

void Walkable::fieldsWritten() {
    // A template's copy is written before it is attached: it joins its world as a new component,
    // which the world counts among its component changes.
    if (attached()) ++changes(engine());
}

std::string Walkable::debugNote() const {
    std::string out;
    for (std::size_t i = 0; i < possiblePaths.size(); ++i) {
        const WalkPath& p = possiblePaths[i];
        if (p.lastWriter.empty()) continue;
        if (!out.empty()) out += ", ";
        out += "path " + std::to_string(i) + (p.active ? " open (" : " closed (");
        out.append(p.lastWriter);
        out += ")";
    }
    return out;
}

void Walkable::onDebugDraw(DebugDraw& draw) {
    const Vec3 from = GetWalkPoint();
    draw.sphere(from, 0.1f, Color(0.5f, 0.5f, 0.5f, 1));
    for (const WalkPath& p : possiblePaths) {
        Transform* target = p.target.get();
        if (!target) return; // an unfinished list: draw what is wired so far
        const Walkable* w = target->gameObject().getComponent<Walkable>();
        if (!w) continue;
        draw.line(from, w->GetWalkPoint(), p.active ? Color(0, 0, 0, 1) : Color(0, 0, 0, 0));
    }
}

namespace {

/// Whether the heroine could walk to `w` from where she stands: every active connection
/// followed, whether its target can be walked or not, so that the answer covers at least what
/// her search finds. The block she stands on counts: on a button block, that tap still turns its
/// pivot.
bool withinReach(const Walkable& w, const PlayerController& pc) {
    std::vector<const GameObject*> seen;
    std::vector<const Transform*> todo;
    if (const Transform* from = pc.currentCube.get()) todo.push_back(from);
    while (!todo.empty()) {
        const Transform* t = todo.back();
        todo.pop_back();
        const GameObject* o = &t->gameObject();
        if (o == &w.gameObject()) return true;
        if (std::find(seen.begin(), seen.end(), o) != seen.end()) continue;
        seen.push_back(o);
        if (const Walkable* next = o->getComponent<Walkable>())
            for (const WalkPath& p : next->possiblePaths)
                if (p.active && p.target) todo.push_back(p.target.get());
    }
    return false;
}

/// A block with nothing on it that answers a press by itself.
bool plainBlock(const GameObject& o) {
    for (const auto& c : o.components()) {
        const TypeInfo* t = c->typeInfo();
        const std::string name = t ? t->name : "";
        if (name != "Walkable" && name != "BoxCollider" && name != "MeshRenderer") return false;
    }
    return true;
}

} // namespace

QT_TYPE_INFO(Walkable)

void Walkable::reflect(TypeBuilder<Walkable>& t) {
    t.doc("A block the heroine can stand on, with its outgoing connections");
    t.field(QT_FIELD(possiblePaths))
        .doc("Outgoing connections; their order is the search's and their indices are what "
             "conditions name")
        .field(QT_FIELD(previousBlock))
        .doc("Search state: the block the last search reached this one from")
        .field(QT_FIELD(isStair))
        .doc("A stair: walk point lowered by stairOffset, the step onto it takes longer")
        .field(QT_FIELD(movingGround))
        .doc("Part of a moving structure: the heroine rides along while she stands on it")
        .field(QT_FIELD(isButton))
        .doc("A walk that ends here turns the manager's second pivot")
        .field(QT_FIELD(dontRotate))
        .doc("The heroine does not turn to face this block when stepping onto it")
        .field(QT_FIELD(isLadder))
        .doc("Kept with the block; nothing reads it")
        .field(QT_FIELD(walkPointOffset))
        .doc("Height of the walk point above the block's origin, along the block's up")
        .field(QT_FIELD(stairOffset))
        .doc("How far a stair's walk point is lowered")
        .field(QT_FIELD(ladderOffset))
        .doc("Kept with the block; nothing reads it")
        .property("walkPoint", [](const Walkable& w) { return w.GetWalkPoint(); })
        // A tap sends the heroine here; with no heroine it does nothing. A tap on a plain block
        // she cannot reach only moves the tap marker.
        .gesture(gesture::tap<Walkable>(
            [](const Walkable& w) -> GameObject* {
                return w.engine().findObjectOfType<PlayerController>() ? &w.gameObject() : nullptr;
            },
            [](const Walkable& w) { return w.GetWalkPoint(); },
            [](const Walkable& w) {
                const PlayerController* pc = w.engine().findObjectOfType<PlayerController>();
                return pc && !withinReach(w, *pc) && plainBlock(w.gameObject());
            }));
}

} // namespace qt
