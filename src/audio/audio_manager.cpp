// Audio manager set-up and play by name.
#include "audio/audio_manager.hpp"

#include "platform/engine.hpp"
#include "platform/reflect.hpp"

namespace qt {

QT_TYPE_INFO(Sound)

void Sound::reflect(TypeBuilder<Sound>& t) {
    t.field(QT_FIELD(name))
        .field(QT_FIELD(loop))
        .field(QT_FIELD(volume))
        .field(QT_FIELD(pitch))
        .field(QT_FIELD(clip))
        .field(QT_FIELD(source));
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

QT_TYPE_INFO(AudioManager)

void AudioManager::reflect(TypeBuilder<AudioManager>& t) {
    t.field(QT_FIELD(sounds)).field(QT_FIELD(instance)).action("Play", &AudioManager::Play);
}

} // namespace qt
