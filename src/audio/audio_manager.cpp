// Audio manager set-up and play by name.
#include "audio/audio_manager.hpp"

#include "platform/engine.hpp"

namespace qt {

void Sound::reflect(TypeBuilder<Sound>& t) {
    t.field("name", &Sound::name)
        .field("loop", &Sound::loop)
        .field("volume", &Sound::volume)
        .field("pitch", &Sound::pitch)
        .field("clip", &Sound::clip)
        .field("source", &Sound::source);
}

void AudioManager::onSpawn() {
    if (instance.empty()) instance = this;
    engine().dontDestroyOnLoad(gameObject());
    for (const Ref<Sound>& entry : sounds) {
        AudioSource& src = gameObject().addComponent<AudioSource>();
        Sound& s = *entry; // an empty entry ends set-up here, its source already added
        s.source = &src;
        src.clip = s.clip;
        src.volume = s.volume;
        src.pitch = s.pitch;
        src.loop = s.loop;
    }
}

void AudioManager::onBegin() {
    Play("name");
}

void AudioManager::Play(std::string name) {
    // A destroyed entry has no name to compare: it is passed over like any non-matching one.
    for (const Ref<Sound>& entry : sounds) {
        Sound* s = entry.get();
        if (!s || s->name != name) continue;
        if (AudioSource* src = s->source.get()) src->play();
        return;
    }
}

void AudioManager::reflect(TypeBuilder<AudioManager>& t) {
    t.field("sounds", &AudioManager::sounds)
        .field("instance", &AudioManager::instance)
        .action("Play", &AudioManager::Play);
}

} // namespace qt
