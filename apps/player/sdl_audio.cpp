// The SDL2 audio backend: clips read once (player/clip_file), voices keyed by source, the mixer.
#include "player/sdl_audio.hpp"

#include "player/clip_file.hpp"

#include <algorithm>
#include <cmath>

namespace qt::player {

namespace {
// The game's side starts, changes and removes voices, while SDL's audio thread walks the same map
// in callback and mix. SDL holds the device lock during the callback, so the other methods take it
// before touching voices_ or master_. Clips are cached by name, missing ones too, and a voice
// shares ownership of its clip, so dropping a cache entry cannot free samples still playing.
constexpr int kRate = kClipRate;

// 0 dB gives 1, -20 dB gives 0.1, and anything above 20 dB is held at a gain of 10. At -80 dB and
// below the result is exact silence.
float decibelsToGain(float db) {
    if (db <= -80.0f) return 0.0f;
    return std::pow(10.0f, std::min(db, 20.0f) / 20.0f);
}
} // namespace

SdlAudio::SdlAudio(std::filesystem::path soundsDir) : dir_(std::move(soundsDir)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudio::callback;
    want.userdata = this;
    // The last 0 allows no changes to the format, so the callback can write its output as floats.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &spec_, 0);
    // SDL opens a device paused; the callback starts running only after this.
    if (device_ != 0) SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio() {
    // Closed before the members go, since the callback reaches them through `userdata`.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Handle SdlAudio::key(const AudioSource& s) {
    return s.handle();
}

std::shared_ptr<const SdlAudio::Clip> SdlAudio::load(const std::string& name) {
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second;
    auto clip = std::make_shared<Clip>();
    // A failed read is cached as well, so later plays do not go back to the disk; joinIfArrived
    // drops such an entry when the file turns up.
    clip->missing = !readClipFile(dir_, name, clip->samples);
    clips_[name] = clip;
    return clip;
}

double SdlAudio::clipLength(const std::string& clip) {
    auto c = load(clip);
    // -1 means missing, while a clip that was read but is empty gives 0. The length is in seconds
    // at pitch 1.
    if (c->missing) return -1.0;
    return double(c->samples.size()) / kRate;
}

void SdlAudio::play(AudioSource& s) {
    auto c = load(s.clip);
    if (c->missing || c->samples.empty() || device_ == 0) return;
    Voice v{c, 0, std::max(0.0f, s.volume), s.pitch, s.loop};
    SDL_LockAudioDevice(device_);
    // One voice per source: playing again replaces the running voice and starts from the first
    // sample.
    voices_[key(s)] = std::move(v);
    SDL_UnlockAudioDevice(device_);
}

void SdlAudio::stop(AudioSource& s) {
    if (device_ == 0) return;
    SDL_LockAudioDevice(device_);
    voices_.erase(key(s));
    SDL_UnlockAudioDevice(device_);
}

void SdlAudio::update(AudioSource& s, float mixerVolume) {
    if (device_ == 0) return;
    // Done before the lock is taken, so that reading a file does not hold up the audio thread.
    if (s.loop) joinIfArrived(s);
    SDL_LockAudioDevice(device_);
    // One gain for all voices, set again by every source's update.
    master_ = decibelsToGain(mixerVolume);
    auto it = voices_.find(key(s));
    if (it != voices_.end()) {
        it->second.gain = std::max(0.0f, s.volume);
        it->second.pitch = s.pitch;
        it->second.loop = s.loop;
    }
    SDL_UnlockAudioDevice(device_);
}

void SdlAudio::joinIfArrived(AudioSource& s) {
    auto it = clips_.find(s.clip);
    if (it == clips_.end() || !it->second->missing) return;
    // Looked for twice a second at most: a clip that is not coming costs nothing per frame.
    const Uint64 now = SDL_GetTicks64();
    if (now < nextLook_) return;
    nextLook_ = now + 500;
    if (!clipFileExists(dir_, s.clip)) return;
    // The missing entry has to go first, or load would hand it back to play. If the read fails
    // after all, load caches a new missing entry.
    clips_.erase(it);
    play(s);
}

void SdlAudio::stopAll() {
    if (device_ == 0) return;
    SDL_LockAudioDevice(device_);
    voices_.clear();
    SDL_UnlockAudioDevice(device_);
}

void SdlAudio::callback(void* self, Uint8* stream, int len) {
    auto* a = static_cast<SdlAudio*>(self);
    const int frames = len / int(sizeof(float) * std::max<int>(a->spec_.channels, 1));
    // mix adds to the buffer, so it has to start from silence.
    std::fill_n(reinterpret_cast<float*>(stream), std::size_t(len) / sizeof(float), 0.0f);
    a->mix(reinterpret_cast<float*>(stream), frames);
}

void SdlAudio::mix(float* out, int frames) {
    const int ch = std::max<int>(spec_.channels, 1);
    // The device may run at another rate than asked; clips were converted to kRate.
    const double rateRatio = double(kRate) / double(spec_.freq > 0 ? spec_.freq : kRate);
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        const std::vector<float>& s = v.clip->samples;
        // Clip samples per output frame: pitch 1.5 at a device rate of kRate moves 1.5 samples. A
        // negative pitch counts as 0.
        const double step = std::max(0.0f, v.pitch) * rateRatio;
        const double n = double(s.size());
        bool done = false;
        for (int f = 0; f < frames && !done; ++f) {
            // Checked before the read, so the index stays inside the clip. A loop keeps the
            // overshoot: position 101.5 in a clip of 100 samples goes on at 1.5. play refuses
            // empty clips, so fmod never divides by 0.
            if (v.position >= n) {
                if (!v.loop || step <= 0) {
                    done = true;
                    break;
                }
                v.position = std::fmod(v.position, n);
            }
            const std::size_t i = std::size_t(v.position);
            const float frac = float(v.position - double(i));
            // Position 2.25 mixes three quarters of sample 2 with one quarter of sample 3. After
            // the last sample a loop blends into its first, other voices into silence.
            const float x0 = s[i], x1 = i + 1 < s.size() ? s[i + 1] : (v.loop ? s[0] : 0.0f);
            const float sample = (x0 + (x1 - x0) * frac) * v.gain * master_;
            for (int c = 0; c < ch; ++c) out[f * ch + c] += sample;
            v.position += step;
        }
        it = done ? voices_.erase(it) : std::next(it);
    }
    // Clamped after all voices are summed, since together they can pass 1 even when none does
    // alone.
    for (int i = 0; i < frames * ch; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

} // namespace qt::player
