// The audio types that scene files may name, in one list.
#include "audio/register.hpp"

#include "audio/audio_manager.hpp"
#include "audio/random_sound.hpp"
#include "audio/sound_triggers.hpp"
#include "platform/reflect.hpp"

namespace qt {

void registerAudioTypes(TypeRegistry& r) {
    r.add<Sound>();
    r.add<AudioManager>();
    r.add<PLAYSOUND>();
    r.add<playwithtimesound>();
    r.add<playsndTrigger>();
    r.add<playRandomSound>();
    r.add<legsound>();
}

} // namespace qt
