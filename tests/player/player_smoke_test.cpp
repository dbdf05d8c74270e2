// The desktop player under a virtual display: a scripted run of the look-at scene must pass its
// expects and write a screenshot that shows the scene and its UI. Skipped where no Xvfb can run
// (or the binary was built without the player).
#include "support/command.hpp"

#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb_image.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb; // top row first
    const std::uint8_t* at(int x, int y) const {
        return &rgb[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3];
    }
};

// Decodes any valid PNG (the player's are deflate-compressed through a library, so a second,
// independent decoder checks them); anything else fails, which is a fault of the writer.
bool readPng(const fs::path& path, Image& img, std::string& why) {
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 3);
    if (!data) return why = stbi_failure_reason(), false;
    img.width = w;
    img.height = h;
    img.rgb.assign(data, data + std::size_t(w) * std::size_t(h) * 3);
    stbi_image_free(data);
    return true;
}

TEST(PlayerSmoke, ScriptedRunUnderXvfbWritesAScreenshotOfSceneAndUi) {
    if (const std::string why = qt::test::playerUnavailable(); !why.empty()) GTEST_SKIP() << why;

    const fs::path dir = fs::temp_directory_path() / ("qt-player-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path scenes = fs::path(QT_SOURCE_DIR) / "tests/scenes/animation";
    const fs::path shot = dir / "out.png";
    const qt::test::PlayerRun run = qt::test::runPlayerUnderXvfb(
        "'" + (scenes / "look.scene.json").string() + "' --script '" +
            (scenes / "look.script").string() + "' --screenshot '" + shot.string() +
            "' --data-dir '" + (dir / "data").string() + "'",
        dir);
    if (run.noWindow()) {
        fs::remove_all(dir);
        GTEST_SKIP() << "Xvfb did not run: " << run.err;
    }
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    const std::string& lines = run.out;
    EXPECT_NE(lines.find("{\"frame\":0,\"t\":0,\"scene\":\"look\",\"index\":0}"),
              std::string::npos);
    EXPECT_EQ(lines.find("\"ok\":false"), std::string::npos) << lines;

    Image img;
    std::string why;
    ASSERT_TRUE(readPng(shot, img, why)) << why;
    EXPECT_EQ(img.width, 1280);
    EXPECT_EQ(img.height, 720);
    // Compressed: flat-shaded blocks and a sky take a small part of the 2.7 MB of raw pixels.
    EXPECT_LT(fs::file_size(shot), 1u << 20);
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 2 < img.rgb.size(); i += 3)
        colours.insert((std::uint32_t(img.rgb[i]) << 16) | (std::uint32_t(img.rgb[i + 1]) << 8) |
                       img.rgb[i + 2]);
    EXPECT_GT(colours.size(), 50u) << "the frame is (nearly) uniform";
    // The Quake button's face (rect [40, 40, 220, 64] from the bottom left, its lip along the
    // foot, its corners rounded) in its own colour.
    const std::uint8_t* face = img.at(60, 720 - 80);
    EXPECT_NEAR(face[0], 245, 3);
    EXPECT_NEAR(face[1], 189, 3);
    EXPECT_NEAR(face[2], 92, 3);
    // The centre of the view shows the level, not the sky colour of the corners.
    const std::uint8_t* corner = img.at(1270, 300);
    const std::uint8_t* level = img.at(640, 470);
    EXPECT_GT(std::abs(int(corner[0]) - int(level[0])) + std::abs(int(corner[1]) - int(level[1])) +
                  std::abs(int(corner[2]) - int(level[2])),
              30);
    fs::remove_all(dir);
}

} // namespace
