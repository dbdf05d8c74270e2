// Walk points, connection look-up and the walk-graph debug drawing of a block.
#include "navigation/walkable.hpp"

#include "platform/debug_draw.hpp"
#include "platform/handle.hpp"
#include "platform/reflect.hpp"
#include "platform/transform.hpp"

#include <string>

namespace qt {

void WalkPath::reflect(TypeBuilder<WalkPath>& t) {
    t.field(QT_FIELD(target)).field(QT_FIELD(active));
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
    ++pathChanges_;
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

QT_TYPE_INFO(Walkable)

void Walkable::reflect(TypeBuilder<Walkable>& t) {
    t.field(QT_FIELD(possiblePaths))
        .field(QT_FIELD(previousBlock))
        .field(QT_FIELD(isStair))
        .field(QT_FIELD(movingGround))
        .field(QT_FIELD(isButton))
        .field(QT_FIELD(dontRotate))
        .field(QT_FIELD(isLadder))
        .field(QT_FIELD(walkPointOffset))
        .field(QT_FIELD(stairOffset))
        .field(QT_FIELD(ladderOffset))
        .property("walkPoint", [](const Walkable& w) { return w.GetWalkPoint(); });
}

} // namespace qt
