// Renderers, particle systems, the rain effect.
#include "platform/render.hpp"

#include "platform/engine.hpp"
#include "platform/reflect.hpp"

namespace qt {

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
} // namespace

void FieldCodec<MaterialRef>::load(MaterialRef& v, const Json& j, LoadContext& c) {
    v = namedMaterial(j, c) ? MaterialRef{j.get<std::string>()} : MaterialRef{};
}

Json FieldCodec<MaterialRef>::dump(const MaterialRef& v) {
    return v.name.empty() ? Json(nullptr) : Json(v.name);
}

void FieldCodec<Material>::load(Material& v, const Json& j, LoadContext& c) {
    const Material* m = namedMaterial(j, c);
    v = m ? *m : Material{};
}

Json FieldCodec<Material>::dump(const Material& v) {
    return v.name.empty() ? Json(nullptr) : Json(v.name);
}

void MeshRenderer::setMaterial(const std::string& name) {
    const Material* m = engine().sceneMaterial(name);
    if (!m) throw ContentError("no material named \"" + name + "\" in the scene");
    material = *m;
}

QT_TYPE_INFO(MeshRenderer)

void MeshRenderer::reflect(TypeBuilder<MeshRenderer>& t) {
    t.field(QT_FIELD(mesh)).field(QT_FIELD(material)).property("color", [](const MeshRenderer& r) {
        return r.material.color;
    });
}

QT_TYPE_INFO(ParticleSystem)

void ParticleSystem::reflect(TypeBuilder<ParticleSystem>& t) {
    t.field(QT_FIELD(playOnAwake))
        .property("isPlaying", [](const ParticleSystem& p) { return p.isPlaying(); })
        .property("playCount", [](const ParticleSystem& p) { return p.playCount(); });
}

QT_TYPE_INFO(RainEffect)

void RainEffect::reflect(TypeBuilder<RainEffect>&) {}

} // namespace qt
