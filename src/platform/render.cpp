// Renderers, particle systems, the rain effect.
#include "platform/render.hpp"

#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/reflect_json.hpp"
#include "platform/transform.hpp"

#include <typeinfo>

namespace qt {

// Loads and dumps materials by name, describes the renderer, particle and rain components to the
// reflection tables, and queues renderers whose drawing may have changed. An attached MeshRenderer
// reports a change through markDrawChanged to the engine's DrawChanges, which records it only
// while tracking is on. A renderer stores its own index in that queue, so touch, remove and clear
// must keep index and queue in step.
const std::vector<std::string>& meshNames() {
    static const std::vector<std::string> names{"cube", "stair",  "cylinder",
                                                "cone", "sphere", "quad"};
    return names;
}

namespace {
// The scene material a material-name value names, or nullptr for null; anything else fails.
const Material* namedMaterial(const Json& j, LoadContext& c) {
    if (j.is_null()) return nullptr;
    if (!j.is_string()) c.fail("a material name or null", j);
    const std::string& name = j.get_ref<const std::string&>();
    const Material* m = c.material(name);
    if (!m) c.failMessage("no material named \"" + name + "\" in the scene's materials");
    return m;
}

void loadMaterialRef(MaterialRef& v, const Json& j, LoadContext& c) {
    // A bad name throws inside namedMaterial before the assignment, so `v` keeps its old value;
    // null gives an empty reference.
    v = namedMaterial(j, c) ? MaterialRef{j.get<std::string>()} : MaterialRef{};
}

Json dumpMaterialRef(const MaterialRef& v) {
    return v.name.empty() ? Json(nullptr) : Json(v.name);
}

void loadMaterial(Material& v, const Json& j, LoadContext& c) {
    const Material* m = namedMaterial(j, c);
    // Copies the scene material, so later changes to this one do not reach the scene's; null
    // resets to a default Material.
    v = m ? *m : Material{};
}

Json dumpMaterial(const Material& v) {
    return v.name.empty() ? Json(nullptr) : Json(v.name);
}
} // namespace

const ValueKind& KindOf<MaterialRef>::kind() {
    static const ValueKind k =
        customKind<MaterialRef, loadMaterialRef, dumpMaterialRef>("material name");
    return k;
}

const ValueKind& KindOf<Material>::kind() {
    static const ValueKind k = customKind<Material, loadMaterial, dumpMaterial>("material name");
    return k;
}

void MeshRenderer::setMaterial(const std::string& name) {
    const Material* m = engine().sceneMaterial(name);
    if (!m) throw ContentError("no material named \"" + name + "\" in the scene");
    // Reached only when the look-up succeeded; on a ContentError the old material stays.
    material = *m;
    markDrawChanged();
}

void MeshRenderer::setEnabled(bool on) {
    if (enabled == on) return;
    enabled = on;
    markDrawChanged();
}

void MeshRenderer::markDrawChanged() {
    if (attached_) engine().drawChanges().touch(*this);
}

void MeshRenderer::onAttach() {
    attached_ = true;
    ++transform().renderers_;
}

void MeshRenderer::onDetach() {
    --transform().renderers_;
    // The queue holds raw pointers, so the renderer must leave it before it goes away.
    engine().drawChanges().remove(*this);
    attached_ = false;
}

void DrawChanges::touch(MeshRenderer& r) {
    // An index of 0 or more means already queued, which keeps repeated touches from adding
    // duplicates.
    if (!tracking_ || r.drawQueued_ >= 0) return;
    // Taken before the push, the size is the index the new entry will get.
    r.drawQueued_ = std::int32_t(queue_.size());
    queue_.push_back(&r);
}

void DrawChanges::touch(const GameObject& o) {
    if (!tracking_) return;
    // The type is final: a type comparison is exact, and cheaper than a cast on every object a
    // turn moves.
    for (const auto& c : o.components()) {
        Component& comp = *c;
        if (typeid(comp) == typeid(MeshRenderer)) touch(static_cast<MeshRenderer&>(comp));
    }
}

void DrawChanges::remove(MeshRenderer& r) {
    // Tracking is not checked: an entry queued before tracking was turned off must still be
    // removable.
    if (r.drawQueued_ < 0) return;
    // The last entry takes the leaving one's place.
    MeshRenderer* last = queue_.back();
    queue_[std::size_t(r.drawQueued_)] = last;
    last->drawQueued_ = r.drawQueued_;
    queue_.pop_back();
    // Must come last: when `r` is itself the last entry, the lines above write its old index back.
    // With A, B, C queued, removing A moves C to index 0 and leaves C, B.
    r.drawQueued_ = -1;
}

void DrawChanges::clear() {
    // Without this reset, touch would take these renderers for queued and ignore their next
    // change.
    for (MeshRenderer* r : queue_) r->drawQueued_ = -1;
    queue_.clear();
}

QT_TYPE_INFO(MeshRenderer)

void MeshRenderer::reflect(TypeBuilder<MeshRenderer>& t) {
    t.doc("Draws one of the engine's meshes in a scene material's colour");
    t.field(QT_FIELD(mesh))
        .shownAs("mesh name")
        .doc("Which mesh to draw (see the mesh names)")
        .field(QT_FIELD(material))
        .doc("Name from the scene's \"materials\" map; null: white")
        .property("color", [](const MeshRenderer& r) { return r.material.color; });
}

QT_TYPE_INFO(ParticleSystem)

void ParticleSystem::reflect(TypeBuilder<ParticleSystem>& t) {
    t.doc("A burst or stream of particles, started by the logic");
    t.field(QT_FIELD(playOnAwake))
        .doc("Starts when the object comes to life")
        .property("isPlaying", [](const ParticleSystem& p) { return p.isPlaying(); })
        .property("playCount", [](const ParticleSystem& p) { return p.playCount(); });
}

QT_TYPE_INFO(RainEffect)

void RainEffect::reflect(TypeBuilder<RainEffect>& t) {
    t.doc("The full-screen rain overlay on a camera, shown while enabled");
}

} // namespace qt
