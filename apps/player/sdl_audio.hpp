// Sound through SDL2: clips from <game dir>/sounds/<clip>.ogg or .wav (player/clip_file), mixed in
// the audio callback with each source's volume, pitch (as the resampling rate) and loop, under the
// mixer's master volume (decibels: 0 is full, -80 silent).
#pragma once

#include "platform/audio.hpp"
#include "platform/handle.hpp"

#include <SDL.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qt::player {

class SdlAudio final : public AudioBackend {
  public:
    explicit SdlAudio(std::filesystem::path soundsDir);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    /// Did the output device open? Without one every call is a no-op (lengths still known).
    bool ok() const { return device_ != 0; }

    double clipLength(const std::string& clip) override;
    void play(AudioSource& s) override;
    void stop(AudioSource& s) override;
    void update(AudioSource& s, float mixerVolume) override;

    /// Silence every voice (scene change of the whole game, shutdown).
    void stopAll();

  private:
    struct Clip {
        std::vector<float> samples; // mono, at the device rate
        bool missing = false;
    };
    struct Voice {
        std::shared_ptr<const Clip> clip;
        double position = 0; // in samples
        float gain = 1, pitch = 1;
        bool loop = false;
    };
    std::shared_ptr<const Clip> load(const std::string& name);
    /// A looping source whose clip was missing when it started (the web page fetches the
    /// music behind its first screen) starts once the clip's file is there.
    void joinIfArrived(AudioSource& s);
    static void callback(void* self, Uint8* stream, int len);
    void mix(float* out, int frames);
    static Handle key(const AudioSource& s);

    std::filesystem::path dir_;
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec spec_{};
    std::map<std::string, std::shared_ptr<const Clip>> clips_;
    std::map<Handle, Voice> voices_; // guarded by the device lock
    float master_ = 1;
    Uint64 nextLook_ = 0; // SDL ticks of the next look for a clip that was missing
};

} // namespace qt::player
