// Generates the demo game's sound clips (content/sounds/*.wav): tones and shaped noise, mono 16-bit
// 22050 Hz, a fraction of a second to a few seconds each. Built by nothing; run it by hand when a
// clip changes and commit the WAVs with it:
//   c++ -std=c++20 -O2 tools/make_sounds.cpp -o /tmp/make_sounds && /tmp/make_sounds content/sounds
// The noise comes from a fixed-seed generator, so the output is the same on every machine.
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

bool writeWav(const std::string& path, const Samples& s) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    auto u32 = [&](std::uint32_t v) {
        const unsigned char b[4] = {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16),
                                    std::uint8_t(v >> 24)};
        std::fwrite(b, 1, 4, f);
    };
    auto u16 = [&](std::uint16_t v) {
        const unsigned char b[2] = {std::uint8_t(v), std::uint8_t(v >> 8)};
        std::fwrite(b, 1, 2, f);
    };
    const std::uint32_t bytes = std::uint32_t(s.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    u32(36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(bytes);
    for (double v : s) {
        const double c = std::max(-1.0, std::min(1.0, v));
        u16(std::uint16_t(std::int16_t(std::lround(c * 32767.0))));
    }
    return std::fclose(f) == 0;
}

double tone(double t, double hz) {
    return std::sin(2.0 * kPi * hz * t);
}
double midi(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// A soft looping tune: a slow arpeggio over four chords, 0.4 s a note, 4.8 s in all. Each note
// fades out before the loop point, so the loop joins without a click.
Samples music() {
    const int chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}};
    const double note = 0.4;
    return make(4.8, [&](double t, int) {
        const int step = int(t / note);
        const int chord = (step / 3) % 4;
        const double local = t - step * note;
        const double hz = midi(chords[chord][step % 3] + 12);
        const double bass = midi(chords[chord][0] - 12);
        const double chordT = t - (step / 3) * 3 * note;
        return 0.30 * tone(local, hz) * env(local, 0.01, 0.18) +
               0.10 * tone(local, hz * 2) * env(local, 0.01, 0.08) +
               0.18 * tone(chordT, bass) * env(chordT, 0.05, 0.6);
    });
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
        const std::string path = dir + "/" + c.name + ".wav";
        if (!writeWav(path, c.s)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s: %.2f s\n", path.c_str(), double(c.s.size()) / kRate);
    }
    return 0;
}
