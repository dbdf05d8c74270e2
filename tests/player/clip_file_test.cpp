// Clip files as the player reads them: the shipped Ogg Vorbis clips, a WAV an author drops in,
// and names or files that must read as missing (never a crash, never a path out of the folder).
#include "support/temp_dir.hpp"

#if QT_PLAYER_BUILT
#include "player/clip_file.hpp"
#endif

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

#if QT_PLAYER_BUILT
using qt::player::kClipRate;
using qt::player::readClipFile;

const std::filesystem::path kSounds = std::filesystem::path(QT_SOURCE_DIR) / "content/sounds";

double seconds(const std::vector<float>& s) {
    return double(s.size()) / kClipRate;
}

TEST(ClipFile, ShippedClipsDecodeToTheirLength) {
    // The lengths tools/make_sounds.cpp gives them; the music lasts over a minute.
    const struct {
        const char* name;
        double seconds;
    } clips[] = {{"click", 0.06}, {"logo", 1.4}, {"rain", 2.0}, {"calm", 3.0}, {"music", 76.8}};
    for (const auto& c : clips) {
        std::vector<float> s;
        ASSERT_TRUE(readClipFile(kSounds, c.name, s)) << c.name;
        EXPECT_NEAR(seconds(s), c.seconds, 0.01) << c.name;
        float peak = 0;
        for (float v : s) peak = std::max(peak, std::abs(v));
        EXPECT_GT(peak, 0.1f) << c.name << " decodes to silence";
        EXPECT_LE(peak, 1.0f) << c.name;
    }
}

TEST(ClipFile, WavStillReadWhereNoOggIs) {
    const auto dir = qt::test::tempDir("qt_clip_file_wav");
    // Half a second of a 16-bit mono square wave at 22050 Hz.
    const std::uint32_t frames = 11025, bytes = frames * 2;
    std::ofstream f(dir / "beep.wav", std::ios::binary);
    auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(22050);
    u32(44100);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(bytes);
    for (std::uint32_t i = 0; i < frames; ++i) u16(std::uint16_t((i / 50) % 2 ? 8000 : -8000));
    f.close();
    std::vector<float> s;
    ASSERT_TRUE(readClipFile(dir, "beep", s));
    EXPECT_NEAR(seconds(s), 0.5, 0.01);
}

TEST(ClipFile, BadNamesAndFilesReadAsMissing) {
    const auto dir = qt::test::tempDir("qt_clip_file_bad");
    std::ofstream(dir / "junk.ogg") << "OggS but nothing after it";
    std::ofstream(dir / "empty.ogg");
    // A valid clip cut short: the decoder must stop at the end, not read past it.
    {
        std::ifstream in(kSounds / "logo.ogg", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(dir / "cut.ogg", std::ios::binary) << bytes.substr(0, 200);
    }
    std::filesystem::create_directory(dir / "folder.ogg");
    std::ofstream(dir.parent_path() / "outside.wav") << "RIFF";
    for (const char* name :
         {"", ".", "..", "../outside", "a/b", "a\\b", "none", "junk", "empty", "cut", "folder"}) {
        std::vector<float> s{1.0f};
        EXPECT_FALSE(readClipFile(dir, name, s)) << '"' << name << '"';
        EXPECT_TRUE(s.empty()) << name;
    }
}
#endif

} // namespace
