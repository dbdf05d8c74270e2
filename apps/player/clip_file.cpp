// Clip files: Ogg Vorbis first (what the game ships), WAV after it (what an author may drop in),
// both resampled by SDL's converter to the mixer's format.
#include "player/clip_file.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

// stb_vorbis is one header holding its implementation too: this file is where it is compiled.
#include <stb_vorbis.h>

namespace qt::player {

namespace {

bool convert(SDL_AudioFormat format, int channels, int rate, const Uint8* data, std::size_t len,
             std::vector<float>& out) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, format, Uint8(channels), rate, AUDIO_F32SYS, 1, kClipRate) < 0)
        return false;
    std::vector<Uint8> work(len * std::size_t(std::max(cvt.len_mult, 1)));
    std::copy_n(data, len, work.begin());
    cvt.buf = work.data();
    cvt.len = int(len);
    if (cvt.needed) {
        if (SDL_ConvertAudio(&cvt) != 0) return false;
    } else {
        cvt.len_cvt = cvt.len;
    }
    const std::size_t n = std::size_t(cvt.len_cvt) / sizeof(float);
    out.resize(n);
    std::copy_n(reinterpret_cast<const float*>(work.data()), n, out.begin());
    return true;
}

// The whole file, or nothing: a clip is small, and stb_vorbis decodes from memory.
bool readBytes(const std::filesystem::path& path, std::vector<unsigned char>& bytes) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad() && !bytes.empty();
}

bool readOgg(const std::filesystem::path& path, std::vector<float>& out) {
    std::vector<unsigned char> bytes;
    if (!readBytes(path, bytes)) return false;
    int channels = 0, rate = 0;
    short* pcm = nullptr;
    const int frames =
        stb_vorbis_decode_memory(bytes.data(), int(bytes.size()), &channels, &rate, &pcm);
    bool ok = false;
    if (frames > 0 && channels > 0 && rate > 0)
        ok = convert(AUDIO_S16SYS, channels, rate, reinterpret_cast<const Uint8*>(pcm),
                     std::size_t(frames) * std::size_t(channels) * sizeof(short), out);
    std::free(pcm);
    return ok;
}

bool readWav(const std::filesystem::path& path, std::vector<float>& out) {
    SDL_AudioSpec spec{};
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(path.string().c_str(), &spec, &buf, &len)) return false;
    const bool ok = convert(spec.format, spec.channels, spec.freq, buf, len, out);
    SDL_FreeWAV(buf);
    return ok;
}

// A clip name is a file name under sounds/, never a path out of it.
bool plainName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name != "." && name != "..";
}

} // namespace

bool clipFileExists(const std::filesystem::path& dir, const std::string& name) {
    std::error_code ec;
    return plainName(name) && (std::filesystem::exists(dir / (name + ".ogg"), ec) ||
                               std::filesystem::exists(dir / (name + ".wav"), ec));
}

bool readClipFile(const std::filesystem::path& dir, const std::string& name,
                  std::vector<float>& out) {
    out.clear();
    if (!plainName(name)) return false;
    std::error_code ec;
    const std::filesystem::path ogg = dir / (name + ".ogg");
    const bool ok =
        std::filesystem::exists(ogg, ec) ? readOgg(ogg, out) : readWav(dir / (name + ".wav"), out);
    if (!ok) out.clear();
    return ok;
}

} // namespace qt::player
