// Generates the demo game's sound clips (content/sounds/*.ogg): tones and shaped noise, mono
// 22050 Hz, encoded as Ogg Vorbis with libvorbis; the effects last a fraction of a second to a few
// seconds, the music a minute and a quarter. The release build makes the tool (tools/); run it
// when a clip changes and commit the clips with it:
//   cmake --build build/release --target sounds     (build/release/make_sounds content/sounds)
// The noise and the tune come from fixed-seed generators, so the output is the same on every
// machine.
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<double>;

struct Noise {
    std::uint32_t s = 0x1234567u;
    double next() { // xorshift32 in -1..1
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return double(s) / 2147483648.0 - 1.0;
    }
};

Samples make(double seconds, const std::function<double(double, int)>& f) {
    Samples out(std::size_t(seconds * kRate));
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = f(double(i) / kRate, int(i));
    return out;
}

// Attack/decay envelope: linear rise over `a` seconds, exponential fall with time constant `d`.
double env(double t, double a, double d) {
    return (t < a ? t / a : 1.0) * std::exp(-std::max(0.0, t - a) / d);
}

// Fade the first and last few milliseconds so that loops and one-shots start and end on silence.
void edges(Samples& s, double fade = 0.004) {
    const std::size_t n = std::size_t(fade * kRate);
    for (std::size_t i = 0; i < n && i < s.size(); ++i) {
        const double g = double(i) / double(n);
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

// One-pole low-pass, in place: turns white noise into rain, rumble or water.
void lowpass(Samples& s, double cutoffHz) {
    const double k = 1.0 - std::exp(-2.0 * kPi * cutoffHz / kRate);
    double y = 0;
    for (double& v : s) v = (y += k * (v - y));
}

void normalise(Samples& s, double peak) {
    double m = 0;
    for (double v : s) m = std::max(m, std::abs(v));
    if (m > 0)
        for (double& v : s) v *= peak / m;
}

// Ogg Vorbis at a low variable bit rate: these are soft synthetic sounds on a phone's speaker,
// and the page's first screen carries them.
bool writeOgg(const std::string& path, const Samples& s, float quality) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, kRate, quality) != 0) {
        vorbis_info_clear(&vi);
        std::fclose(f);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x71747274); // a fixed serial number: the same bytes on every run
    bool ok = true;
    auto put = [&](const ogg_page& pg) {
        ok = ok &&
             std::fwrite(pg.header, 1, std::size_t(pg.header_len), f) == std::size_t(pg.header_len);
        ok = ok && std::fwrite(pg.body, 1, std::size_t(pg.body_len), f) == std::size_t(pg.body_len);
    };
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page pg;
    while (ogg_stream_flush(&os, &pg) != 0) put(pg);
    constexpr std::size_t kChunk = 1024;
    for (std::size_t at = 0;; at += kChunk) {
        const std::size_t n = at < s.size() ? std::min(kChunk, s.size() - at) : 0;
        if (n > 0) {
            float** buf = vorbis_analysis_buffer(&vd, int(n));
            for (std::size_t i = 0; i < n; ++i) buf[0][i] = float(std::clamp(s[at + i], -1.0, 1.0));
        }
        vorbis_analysis_wrote(&vd, int(n)); // 0 marks the end of the stream
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op) == 1) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &pg) != 0) put(pg);
            }
        }
        if (n == 0) break;
    }
    while (ogg_stream_flush(&os, &pg) != 0) put(pg);
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return std::fclose(f) == 0 && ok;
}

double tone(double t, double hz) {
    return std::sin(2.0 * kPi * hz * t);
}
double midi(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// A soft tune of 76 s in four sections (theme, a brighter answer, the theme varied, a quiet
// close), so that a player hears it change long before it comes round again: eight bars of four
// beats per section over a chord walk that differs in each, a melody drawn from the chord and the
// scale by a seeded walk, a bass, and a pad whose colour changes with the section. It starts and
// ends on a held tonic at a low level, so the join of the loop is a breath, not a cut.
Samples music() {
    constexpr double kBeat = 0.6; // 100 beats a minute
    constexpr int kBars = 8;      // a section
    constexpr int kSections = 4;
    constexpr double kBar = 4 * kBeat;
    const double length = kSections * kBars * kBar;
    // Chord roots (MIDI) and qualities, per section: 0 major, 1 minor.
    const int roots[kSections][kBars] = {{57, 53, 48, 55, 57, 53, 50, 52},
                                         {53, 55, 48, 57, 50, 55, 48, 52},
                                         {57, 53, 48, 55, 50, 53, 52, 57},
                                         {53, 48, 55, 57, 53, 50, 52, 57}};
    const int minor[kSections][kBars] = {{1, 0, 0, 0, 1, 0, 1, 0},
                                         {0, 0, 0, 1, 1, 0, 0, 0},
                                         {1, 0, 0, 0, 1, 0, 0, 1},
                                         {0, 0, 0, 1, 0, 1, 0, 1}};
    const int scale[] = {0, 2, 3, 5, 7, 8, 10}; // A natural minor, from A
    // The melody: one note per beat or half beat, chosen once (a seeded walk), then rendered.
    struct Note {
        double at, len;
        int midi;
        double gain;
    };
    std::vector<Note> melody;
    std::uint32_t seed = 0x5eed1234u;
    auto rnd = [&seed](int n) {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % std::uint32_t(n));
    };
    int degree = 4;
    for (int sec = 0; sec < kSections; ++sec)
        for (int bar = 0; bar < kBars; ++bar) {
            const double barT = (sec * kBars + bar) * kBar;
            // Section 1 runs in halves, the close in long notes, the rest mixed.
            const int density = sec == 1 ? 8 : sec == 3 ? 2 : 4 + 2 * (bar % 2);
            const double step = kBar / density;
            for (int k = 0; k < density; ++k) {
                if (sec != 1 && rnd(5) == 0) continue; // a rest now and then
                degree = std::clamp(degree + rnd(5) - 2, 0, 13);
                // On the bar's first beat the melody lands on a note of the chord.
                int pitch = 69 + 12 * (degree / 7) + scale[degree % 7];
                if (k == 0) {
                    const int third = minor[sec][bar] ? 3 : 4;
                    const int chordTones[3] = {0, third, 7};
                    const int r = roots[sec][bar] + 12;
                    pitch = r + chordTones[rnd(3)] + (sec == 2 ? 12 : 0);
                }
                melody.push_back(
                    {barT + k * step, step * (sec == 3 ? 1.6 : 1.2), pitch, k == 0 ? 0.9 : 0.65});
            }
        }
    Samples out(std::size_t(length * kRate), 0.0);
    // The melody, a soft bell-like tone (a sine with a quiet octave that fades first).
    for (const Note& n : melody) {
        const double hz = midi(n.midi);
        const std::size_t from = std::size_t(n.at * kRate);
        const std::size_t to = std::min(out.size(), std::size_t((n.at + n.len + 0.8) * kRate));
        for (std::size_t i = from; i < to; ++i) {
            const double t = double(i - from) / kRate;
            out[i] += n.gain * (0.26 * tone(t, hz) * env(t, 0.012, 0.35) +
                                0.07 * tone(t, 2 * hz) * env(t, 0.005, 0.12));
        }
    }
    // Bass and pad per bar, cross-faded into the next bar so the chords join.
    for (int sec = 0; sec < kSections; ++sec)
        for (int bar = 0; bar < kBars; ++bar) {
            const double barT = (sec * kBars + bar) * kBar;
            const int r = roots[sec][bar];
            const int third = minor[sec][bar] ? 3 : 4;
            const std::size_t from = std::size_t(barT * kRate);
            const std::size_t to = std::min(out.size(), std::size_t((barT + kBar + 0.4) * kRate));
            const double padLevel = sec == 1 ? 0.05 : sec == 3 ? 0.09 : 0.07;
            for (std::size_t i = from; i < to; ++i) {
                const double t = double(i - from) / kRate;
                const double swell = std::min(1.0, t / 0.4) * std::min(1.0, (kBar + 0.4 - t) / 0.4);
                // The bass plays on one and three, except in the close.
                double bass = 0;
                if (sec != 3) {
                    const double bt = std::fmod(t, 2 * kBeat);
                    bass = 0.17 * tone(t, midi(r - 12)) * env(bt, 0.02, 0.5);
                } else {
                    bass = 0.12 * tone(t, midi(r - 12)) * swell;
                }
                const double pad = tone(t, midi(r)) + tone(t, midi(r + third)) +
                                   tone(t, midi(r + 7)) +
                                   (sec == 2 ? 0.5 * tone(t, midi(r + 12) * 1.002) : 0.0);
                out[i] += bass + padLevel * swell * pad * (0.8 + 0.2 * tone(t, 0.25));
            }
        }
    // In from and out to a whisper over the first and last two seconds.
    const std::size_t fade = std::size_t(2.0 * kRate);
    for (std::size_t i = 0; i < fade && i < out.size(); ++i) {
        const double g = 0.35 + 0.65 * double(i) / double(fade);
        out[i] *= g;
        out[out.size() - 1 - i] *= g;
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : "content/sounds";
    Noise n;
    struct Clip {
        std::string name;
        Samples s;
        double peak;
    };
    std::vector<Clip> clips;

    clips.push_back({"music", music(), 0.6});
    // UI click: a short high blip.
    clips.push_back({"click",
                     make(0.06, [](double t, int) { return tone(t, 1400) * env(t, 0.002, 0.015); }),
                     0.5});
    // Logo sting: a rising fifth with a bell-like overtone.
    clips.push_back({"logo",
                     make(1.4,
                          [](double t, int) {
                              const double a = tone(t, 523.25) * env(t, 0.01, 0.5);
                              const double b =
                                  t > 0.18 ? tone(t - 0.18, 783.99) * env(t - 0.18, 0.01, 0.6) : 0;
                              return a + b + 0.3 * tone(t, 2093) * env(t, 0.005, 0.1);
                          }),
                     0.6});
    // Save point / chapter unlock chime: two quick notes upward.
    clips.push_back({"chime",
                     make(0.7,
                          [](double t, int) {
                              const double a = tone(t, 880) * env(t, 0.005, 0.15);
                              const double b =
                                  t > 0.12 ? tone(t - 0.12, 1318.5) * env(t - 0.12, 0.005, 0.25)
                                           : 0;
                              return a + b;
                          }),
                     0.5});
    // Level end: a sweep upward with a soft noise breath.
    {
        Samples s = make(1.0, [&](double t, int) {
            const double hz = 300 + 900 * t * t;
            return tone(t, hz * t * 0.5 + 200) * env(t, 0.2, 0.35) +
                   0.3 * n.next() * env(t, 0.3, 0.2);
        });
        lowpass(s, 3000);
        clips.push_back({"finish", s, 0.5});
    }
    // Rotator at rest: a wooden clunk (low tone with a fast fall and a noise tick).
    clips.push_back({"rest",
                     make(0.25,
                          [&](double t, int) {
                              return tone(t, 140) * env(t, 0.002, 0.05) +
                                     0.4 * n.next() * env(t, 0.001, 0.01);
                          }),
                     0.6});
    // Rotator turning: a grinding ratchet, looped while it turns.
    {
        Samples s = make(0.8, [&](double t, int) {
            const double tick = std::fmod(t, 0.1);
            return n.next() * env(tick, 0.002, 0.015) + 0.2 * tone(t, 90);
        });
        lowpass(s, 1800);
        clips.push_back({"turn", s, 0.4});
    }
    // Slider limit: a metallic knock.
    clips.push_back({"limit",
                     make(0.3,
                          [&](double t, int) {
                              return (tone(t, 320) + 0.6 * tone(t, 867) + 0.3 * tone(t, 1510)) *
                                         env(t, 0.001, 0.06) +
                                     0.3 * n.next() * env(t, 0.001, 0.008);
                          }),
                     0.6});
    // Slider moving: a soft scrape.
    {
        Samples s = make(0.6, [&](double t, int) { return n.next() * (0.7 + 0.3 * tone(t, 7)); });
        lowpass(s, 700);
        edges(s, 0.02);
        clips.push_back({"slide", s, 0.35});
    }
    // Rain: bright noise with random drops, loops.
    {
        Samples s = make(2.0, [&](double, int i) {
            const double drop = (i % 997 == 0 || i % 1409 == 0) ? 3.0 : 0.0;
            return n.next() * 0.6 + drop;
        });
        lowpass(s, 2500);
        edges(s, 0.02);
        clips.push_back({"rain", s, 0.35});
    }
    // Waterfall: darker, fuller noise, loops.
    {
        Samples s = make(2.0, [&](double, int) { return n.next(); });
        lowpass(s, 900);
        edges(s, 0.02);
        clips.push_back({"waterfall", s, 0.45});
    }
    // Quake rumble: very low filtered noise with a slow swell, loops.
    {
        Samples s = make(2.0, [&](double t, int) { return n.next() * (0.6 + 0.4 * tone(t, 1.5)); });
        lowpass(s, 120);
        edges(s, 0.02);
        clips.push_back({"rumble", s, 0.7});
    }
    // Cracking stone: bursts of noise.
    {
        Samples s = make(0.9, [&](double t, int) {
            const double burst = std::fmod(t, 0.23);
            return n.next() * env(burst, 0.001, 0.03);
        });
        lowpass(s, 2200);
        clips.push_back({"crack", s, 0.6});
    }
    // After the collapse: a calm wind pad, loops.
    {
        Samples s = make(3.0, [&](double t, int) {
            return 0.5 * n.next() * (0.5 + 0.5 * tone(t, 1.0 / 3.0)) + 0.15 * tone(t, 220) +
                   0.1 * tone(t, 330);
        });
        lowpass(s, 500);
        edges(s, 0.05);
        clips.push_back({"calm", s, 0.35});
    }
    // Push: the raft's splash when it sets off.
    {
        Samples s = make(0.7, [&](double t, int) { return n.next() * env(t, 0.01, 0.15); });
        lowpass(s, 1500);
        clips.push_back({"splash", s, 0.5});
    }

    for (Clip& c : clips) {
        normalise(c.s, c.peak);
        edges(c.s);
        const std::string path = dir + "/" + c.name + ".ogg";
        // The music is heard for long stretches: a little more quality than the effects.
        if (!writeOgg(path, c.s, c.name == "music" ? 0.0f : -0.1f)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s: %.2f s\n", path.c_str(), double(c.s.size()) / kRate);
    }
    return 0;
}
