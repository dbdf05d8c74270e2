// Audio sources and the audio mixer. Playback goes to an AudioBackend when the driver has one (the
// player's SDL output); headless, a source plays until stopped or, without loop, until its clip's
// length has passed (clips of unknown length play until stopped).
#pragma once

#include "platform/component.hpp"
#include "platform/reflect_decl.hpp"

#include <map>
#include <optional>
#include <string>

namespace qt {

class AudioSource;

/// Where sound really goes; the engine works without one.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    /// Seconds of the clip, or a negative value when unknown.
    virtual double clipLength(const std::string& clip) = 0;
    virtual void play(AudioSource& s) = 0;
    virtual void stop(AudioSource& s) = 0;
    /// Called every frame for playing sources (volume, pitch and mixer changes).
    virtual void update(AudioSource& s, float mixerVolume) = 0;
};

class AudioSource final : public Component {
    QT_COMPONENT(AudioSource)
    std::string clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = false;

    /// Start from the beginning (a playing source restarts).
    void play();
    void stop();
    bool isPlaying() const;
    int playCount() const { return playCount_; }
    int stopCount() const { return stopCount_; }

    static void reflect(TypeBuilder<AudioSource>& t);

  protected:
    void onDetach() override;
    void onActivate() override;

  private:
    friend class Engine;
    bool playing_ = false;
    double startedAt_ = 0;
    double length_ = -1;
    int playCount_ = 0;
    int stopCount_ = 0;
};

/// The frame's audio pass, after the animators: with a backend, every playing source hands it
/// its volume, pitch and the master volume.
void audioPhase(Engine& engine);

template <> struct KindOf<std::map<std::string, float>> {
    static const ValueKind& kind(); // "named numbers"
};

/// A scene's handle on the run's one mixer (AppServices::mixer): reads and writes go there, so a
/// value set in one scene holds in the next.
class AudioMixer final : public Component {
    QT_COMPONENT(AudioMixer)
    /// The exposed float parameters with their start values; "volume" is the one the settings
    /// panel drives. A parameter the run's mixer already has keeps the value it has there.
    std::map<std::string, float> params{{"volume", 0.0f}};
    /// Set an exposed parameter of the run's mixer; false (and nothing set) when it lacks it.
    bool setFloat(const std::string& name, float v);
    /// The run's mixer's parameter, or 0 when it lacks it.
    float getFloat(const std::string& name) const;
    /// Gives the run's mixer the parameters it lacks (a load, a copy, the runner's set).
    void fieldsWritten();

    static void reflect(TypeBuilder<AudioMixer>& t);

  protected:
    void onActivate() override;
};

/// The run's master volume (the mixer's "volume"), when any scene has declared it.
std::optional<float> masterVolume(const Engine& engine);

} // namespace qt
