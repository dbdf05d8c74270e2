// Audio sources and the audio mixer. Playback goes to an AudioBackend when the driver has one (the
// player's SDL output); headless, a source plays until stopped or, without loop, until its clip's
// length has passed (clips of unknown length play until stopped).
#pragma once

#include "platform/component.hpp"
#include "platform/reflect_decl.hpp"

#include <map>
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

template <> struct FieldCodec<std::map<std::string, float>> {
    static std::string typeName() { return "named numbers"; }
    static void load(std::map<std::string, float>& v, const Json& j, LoadContext& c);
    static Json dump(const std::map<std::string, float>& v);
};

class AudioMixer final : public Component {
    QT_COMPONENT(AudioMixer)
    /// Exposed float parameters; "volume" is the one the settings panel drives.
    std::map<std::string, float> params{{"volume", 0.0f}};
    /// Set an exposed parameter; false (and nothing set) when the mixer lacks it.
    bool setFloat(const std::string& name, float v);
    float getFloat(const std::string& name) const;

    static void reflect(TypeBuilder<AudioMixer>& t);
};

} // namespace qt
