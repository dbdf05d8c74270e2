// The drag step the slider handles share: slide along one world axis with a look-ahead limit test,
// and the limit / moving sounds (and particles) that follow the handle's state.
#pragma once

#include "platform/audio.hpp"
#include "platform/render.hpp"
#include "platform/transform.hpp"

namespace qt {

class Engine;

namespace slide {

/// The working fields a handle family keeps; MoveUpDownLots shares one set among all its handles.
struct Working {
    Vec3& temp;
    bool& isMoving;
    bool& hasReached;
};

struct Sounds {
    const Ref<AudioSource>& aud;              // limit sound
    const Ref<AudioSource>& aud2;             // moving sound
    const Ref<ParticleSystem>* pat = nullptr; // only for the families that have particles
};

/// One drag step of `x` along world `axis` (0 = x, 1 = y, 2 = z). The limit test reads the
/// position after an own-frame translation of `x` and adds `x` once more; lower limit first.
/// Precondition: the sounds needed by the step are set (an empty one is a ContentError).
void step(Transform& piv, int axis, float x, float min, float max, Working w, Sounds s);

/// Release: cut both sounds, and the particles when there are any.
void release(Sounds s);

/// Every frame's look-up of the handles' shared sounds: `aud` from the object tagged "FREESOUNDD",
/// then `aud2` from the one tagged "STOP" (a missing tag is a ContentError, `aud` already set).
void findSounds(const Engine& engine, Ref<AudioSource>& aud, Ref<AudioSource>& aud2);

} // namespace slide
} // namespace qt
