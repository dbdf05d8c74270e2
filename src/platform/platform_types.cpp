// The platform's own component types, as scene files name them.
#include "platform/animator.hpp"
#include "platform/audio.hpp"
#include "platform/camera.hpp"
#include "platform/diagnostics.hpp"
#include "platform/physics.hpp"
#include "platform/reflect.hpp"
#include "platform/render.hpp"
#include "platform/ui.hpp"

namespace qt {

// Enters the platform's own components in the registry, so that scene text can name them. Each add
// builds the type's table on first use and hands over a pointer to it; a name already present is
// skipped, so a repeated call changes nothing.
void registerPlatformTypes(TypeRegistry& r) {
    r.add<Camera>();
    r.add<BoxCollider>();
    r.add<SphereCollider>();
    r.add<Rigidbody>();
    r.add<Animator>();
    r.add<AudioSource>();
    r.add<AudioMixer>();
    r.add<MeshRenderer>();
    r.add<ParticleSystem>();
    r.add<RainEffect>();
    r.add<Button>();
    r.add<Image>();
    r.add<Text>();
    r.add<Slider>();
    r.add<Dropdown>();
    r.add<LogOverlaps>();
    r.add<LogTimer>();
    r.add<TweenTo>();
    r.add<CountLaunches>();
}

} // namespace qt
