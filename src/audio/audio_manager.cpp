// Audio manager set-up and play by name.
#include "audio/audio_manager.hpp"

#include "platform/engine.hpp"
#include "platform/reflect.hpp"

namespace qt {

// Gives each listed sound an AudioSource on the manager's own object, then plays them by name.
// Spawn has to run before `Play` is useful, because it fills the `source` that `Play` goes
// through. Settings are copied from entry to source once, at spawn, so a later change to a `Sound`
// does not reach its source.
QT_TYPE_INFO(Sound)

void Sound::reflect(TypeBuilder<Sound>& t) {
    t.doc("One named sound of the audio manager");
    t.field(QT_FIELD(name))
        .doc("The name it is played by")
        .field(QT_FIELD(loop))
        .doc("Starts again at the end")
        .field(QT_FIELD(volume))
        .doc("Loudness, 1 as recorded")
        .field(QT_FIELD(pitch))
        .doc("Playback speed and pitch, 1 as recorded")
        .field(QT_FIELD(clip))
        .shownAs("sound clip name")
        .doc("Name of a clip in the game's sounds folder")
        .field(QT_FIELD(source))
        .doc("Set by the manager when it loads");
}

void AudioManager::onSpawn() {
    if (instance.empty()) instance = this;
    // Done before the loop, so the object is already marked to persist if an empty entry ends
    // set-up early.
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
        // The first match ends the search even when its source is gone. With two entries named
        // "Click", the second is never reached.
        return;
    }
}

QT_TYPE_INFO(AudioManager)

void AudioManager::reflect(TypeBuilder<AudioManager>& t) {
    t.doc("Plays named sounds on sources of its own that outlive scene loads");
    t.field(QT_FIELD(sounds))
        .doc("The sounds it knows, looked up in order")
        .field(QT_FIELD(instance))
        .doc("Itself, filled in when it loads; nothing reads it")
        .action("Play", &AudioManager::Play);
}

} // namespace qt
