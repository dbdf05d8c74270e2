// Audio sources, the mixer and the frame's audio pass.
#include "platform/audio.hpp"

#include "platform/engine.hpp"
#include "platform/reflect_json.hpp"

namespace qt {

// Calling this on a playing source restarts its clock and counts as another play. The length is
// looked up once here, so isPlaying works from the clip named at this moment; without a backend it
// is -1, meaning unknown.
void AudioSource::play() {
    Engine& e = engine();
    playing_ = true;
    startedAt_ = e.time().realtime;
    ++playCount_;
    length_ = e.audioBackend ? e.audioBackend->clipLength(clip) : -1.0;
    if (e.audioBackend) e.audioBackend->play(*this);
}

// The count rises even when nothing is playing. A clip that has run out still has playing_ set,
// because isPlaying computes the end without clearing the flag, so stopping it later still reaches
// the backend.
void AudioSource::stop() {
    ++stopCount_;
    if (!playing_) return;
    playing_ = false;
    if (Engine& e = engine(); e.audioBackend) e.audioBackend->stop(*this);
}

bool AudioSource::isPlaying() const {
    if (!playing_) return false;
    if (loop || length_ < 0) return true;
    // Higher pitch shortens the clip: a length of 3 at pitch 1.5 ends after 2 seconds. Zero or
    // negative pitch counts as 1, which also avoids dividing by zero.
    const double p = pitch > 0 ? double(pitch) : 1.0;
    return engine().time().realtime - startedAt_ < length_ / p;
}

void AudioSource::onActivate() {
    // The play count limits this to the first start: a later activation, or one after an explicit
    // play(), does not start the sound again.
    if (playOnAwake && enabled && playCount_ == 0) play();
}

// Ends playback without going through stop(), so the stop count stays unchanged.
void AudioSource::onDetach() {
    if (playing_ && engine().audioBackend) engine().audioBackend->stop(*this);
    playing_ = false;
}

void audioPhase(Engine& engine) {
    AudioBackend* backend = engine.audioBackend;
    if (!backend) return;
    const std::vector<Component*>& sources = engine.componentsOfExactType<AudioSource>();
    if (sources.empty()) return;
    // Read once for the whole pass; with no "volume" declared the backend gets 0 decibels, which
    // leaves the level unchanged.
    const float v = masterVolume(engine).value_or(0.0f);
    for (Component* c : sources)
        if (auto* s = static_cast<AudioSource*>(c); s && s->isPlaying()) backend->update(*s, v);
}

QT_TYPE_INFO(AudioSource)

void AudioSource::reflect(TypeBuilder<AudioSource>& t) {
    t.doc("Plays one sound clip of the game");
    t.field(QT_FIELD(clip))
        .shownAs("sound clip name")
        .doc("Name of a clip in the game's sounds folder, without extension")
        .field(QT_FIELD(volume))
        .doc("Loudness, 1 as recorded")
        .field(QT_FIELD(pitch))
        .doc("Playback speed and pitch, 1 as recorded")
        .field(QT_FIELD(loop))
        .doc("Starts again at the end")
        .field(QT_FIELD(playOnAwake))
        .doc("Starts playing when the object comes to life")
        .property("isPlaying", [](const AudioSource& a) { return a.isPlaying(); })
        .property("playCount", [](const AudioSource& a) { return a.playCount(); })
        .property("stopCount", [](const AudioSource& a) { return a.stopCount(); });
}

std::optional<float> masterVolume(const Engine& engine) {
    const auto& m = engine.app().mixer;
    const auto it = m.find("volume");
    return it == m.end() ? std::nullopt : std::optional<float>(it->second);
}

// Uses find rather than operator[], so an unknown name returns false instead of adding a
// parameter.
bool AudioMixer::setFloat(const std::string& name, float v) {
    auto& m = engine().app().mixer;
    auto it = m.find(name);
    if (it == m.end()) return false;
    it->second = v;
    return true;
}

float AudioMixer::getFloat(const std::string& name) const {
    const auto& m = engine().app().mixer;
    auto it = m.find(name);
    return it == m.end() ? 0.0f : it->second;
}

void AudioMixer::fieldsWritten() {
    auto& m = engine().app().mixer;
    // try_emplace keeps an existing value: with "volume" at -10 in the run's mixer, a scene
    // declaring 0 leaves it at -10, and repeated calls change nothing.
    for (const auto& [name, v] : params) m.try_emplace(name, v);
}

// At load and at copy, after the fields: a mixer given no parameters in its file declares
// its defaults.
void AudioMixer::onActivate() {
    fieldsWritten();
}

QT_TYPE_INFO(AudioMixer)

void AudioMixer::reflect(TypeBuilder<AudioMixer>& t) {
    t.doc("Exposed mix parameters that the settings drive");
    t.field(QT_FIELD(params))
        .doc("Parameter values by name; \"volume\" is the overall level in decibels");
}

namespace {
using NamedNumbers = std::map<std::string, float>;

void loadNamedNumbers(NamedNumbers& v, const Json& j, LoadContext& c) {
    if (!j.is_object()) c.fail("an object of named numbers {\"volume\": 0}", j);
    // Filled separately and moved into v at the end, so a fault thrown on a later entry leaves v
    // as it was.
    std::map<std::string, float> out;
    for (auto it = j.begin(); it != j.end(); ++it) {
        PathStep step(c, it.key());
        FieldCodec<float>::load(out[it.key()], it.value(), c);
    }
    v = std::move(out);
}

Json dumpNamedNumbers(const NamedNumbers& v) {
    Json j = Json::object();
    for (const auto& [k, x] : v) j[k] = floatJson(x);
    return j;
}
} // namespace

const ValueKind& KindOf<NamedNumbers>::kind() {
    static const ValueKind k =
        customKind<NamedNumbers, loadNamedNumbers, dumpNamedNumbers>("named numbers");
    return k;
}

} // namespace qt
