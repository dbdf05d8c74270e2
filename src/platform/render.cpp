// Renderers, particle systems, the rain effect.
#include "platform/render.hpp"

#include "platform/engine.hpp"

namespace qt {

void FieldCodec<MaterialRef>::load(MaterialRef& v, const Json& j, LoadContext& c) {
    if (j.is_null()) {
        v = MaterialRef{};
        return;
    }
    if (!j.is_string()) c.fail("a material name or null", j);
    const std::string name = j.get<std::string>();
    if (!c.material(name))
        c.failMessage("no material named \"" + name + "\" in the scene's materials");
    v = MaterialRef{name};
}

void FieldCodec<Material>::load(Material& v, const Json& j, LoadContext& c) {
    if (j.is_null()) {
        v = Material{};
        return;
    }
    if (!j.is_string()) c.fail("a material name or null", j);
    const std::string name = j.get<std::string>();
    const Material* m = c.material(name);
    if (!m) c.failMessage("no material named \"" + name + "\" in the scene's materials");
    v = *m;
}

void MeshRenderer::setMaterial(const std::string& name) {
    const Material* m = engine().sceneMaterial(name);
    if (!m) throw ContentError("no material named \"" + name + "\" in the scene");
    material = *m;
}

void MeshRenderer::reflect(TypeBuilder<MeshRenderer>& t) {
    t.field("mesh", &MeshRenderer::mesh)
        .field("material", &MeshRenderer::material)
        .property("color", [](const MeshRenderer& r) { return r.material.color; });
}

void ParticleSystem::reflect(TypeBuilder<ParticleSystem>& t) {
    t.field("playOnAwake", &ParticleSystem::playOnAwake)
        .property("isPlaying", [](const ParticleSystem& p) { return p.isPlaying(); })
        .property("playCount", [](const ParticleSystem& p) { return p.playCount(); });
}

} // namespace qt
