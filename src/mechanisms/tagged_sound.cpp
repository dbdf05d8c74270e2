// Tag look-up of the level's shared sound objects.
#include "mechanisms/tagged_sound.hpp"

#include "platform/engine.hpp"
#include "platform/handle.hpp"

#include <string>

namespace qt {

Ref<AudioSource> soundTagged(const Engine& engine, std::string_view tag) {
    GameObject* o = engine.findWithTag(tag);
    if (!o) throw ContentError("no active object tagged \"" + std::string(tag) + "\"");
    return Ref<AudioSource>(o->getComponent<AudioSource>());
}

} // namespace qt
