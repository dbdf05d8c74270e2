// The desktop player under a virtual display: a scripted run of the look-at scene must pass its
// expects and write a screenshot that shows the scene and its UI. Skipped where no Xvfb can run
// (or the binary was built without the player).
#include <gtest/gtest.h>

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

std::uint32_t be32(const std::string& s, std::size_t p) {
    return (std::uint32_t(std::uint8_t(s[p])) << 24) |
           (std::uint32_t(std::uint8_t(s[p + 1])) << 16) |
           (std::uint32_t(std::uint8_t(s[p + 2])) << 8) | std::uint32_t(std::uint8_t(s[p + 3]));
}

// Reads the player's own PNGs: RGB, 8 bits, filter 0, a zlib stream of stored blocks. Anything
// else fails, which is a fault of the writer.
bool readPng(const fs::path& path, Image& img, std::string& why) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    const std::string d = ss.str();
    if (d.size() < 8 || d.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0)
        return why = "no signature", false;
    std::string z;
    for (std::size_t p = 8; p + 12 <= d.size();) {
        const std::uint32_t n = be32(d, p);
        const std::string type = d.substr(p + 4, 4);
        if (p + 12 + n > d.size()) return why = "truncated chunk", false;
        if (type == "IHDR") {
            img.width = int(be32(d, p + 8));
            img.height = int(be32(d, p + 12));
            if (d[p + 16] != 8 || d[p + 17] != 2) return why = "not 8-bit RGB", false;
        } else if (type == "IDAT") {
            z += d.substr(p + 8, n);
        }
        p += 12 + n;
    }
    std::string raw;
    for (std::size_t p = 2; p < z.size();) {
        const bool last = z[p] & 1;
        if ((z[p] >> 1) & 3) return why = "not a stored block", false;
        const std::size_t len = std::uint8_t(z[p + 1]) | (std::size_t(std::uint8_t(z[p + 2])) << 8);
        raw += z.substr(p + 5, len);
        p += 5 + len;
        if (last) break;
    }
    const std::size_t stride = std::size_t(img.width) * 3 + 1;
    if (img.width <= 0 || raw.size() != stride * std::size_t(img.height))
        return why = "wrong amount of pixel data", false;
    for (int y = 0; y < img.height; ++y) {
        if (raw[std::size_t(y) * stride] != 0) return why = "unexpected filter", false;
        img.rgb.insert(img.rgb.end(), raw.begin() + std::ptrdiff_t(std::size_t(y) * stride + 1),
                       raw.begin() + std::ptrdiff_t(std::size_t(y + 1) * stride));
    }
    return true;
}

std::string slurp(const fs::path& p) {
    std::ifstream f(p);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

TEST(PlayerSmoke, ScriptedRunUnderXvfbWritesAScreenshotOfSceneAndUi) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v Xvfb >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "Xvfb is not installed";
    const fs::path bin = QT_BINARY;
    if (std::system(("'" + bin.string() + "' play --help >/dev/null 2>&1").c_str()) != 0)
        GTEST_SKIP() << "built without the player";

    const fs::path dir = fs::temp_directory_path() / ("qt-player-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path scenes = fs::path(QT_SOURCE_DIR) / "tests/scenes/animation";
    const fs::path shot = dir / "out.png", out = dir / "stdout", err = dir / "stderr";
    // Under the sanitizer build, leak checks stay off for the windowed child alone: the display,
    // D-Bus and GL driver libraries keep allocations until exit (from modules they unload, so no
    // suppression can name them). The engine and logic are leak-checked by the headless tests.
    const std::string cmd =
        "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" SDL_AUDIODRIVER=dummy "
        "xvfb-run -a -s '-screen 0 1280x720x24' '" +
        bin.string() + "' play '" + (scenes / "look.scene.json").string() + "' --script '" +
        (scenes / "look.script").string() + "' --screenshot '" + shot.string() + "' --data-dir '" +
        (dir / "data").string() + "' >'" + out.string() + "' 2>'" + err.string() + "'";
    const int status = std::system(cmd.c_str());
    const std::string errors = slurp(err);
    if (status != 0 && errors.find("cannot open a window") != std::string::npos) {
        fs::remove_all(dir);
        GTEST_SKIP() << "Xvfb did not run: " << errors;
    }
    ASSERT_EQ(status, 0) << errors << slurp(out);
    const std::string lines = slurp(out);
    EXPECT_NE(lines.find("{\"frame\":0,\"t\":0,\"scene\":\"look\",\"index\":0}"),
              std::string::npos);
    EXPECT_EQ(lines.find("\"ok\":false"), std::string::npos) << lines;

    Image img;
    std::string why;
    ASSERT_TRUE(readPng(shot, img, why)) << why;
    EXPECT_EQ(img.width, 1280);
    EXPECT_EQ(img.height, 720);
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 2 < img.rgb.size(); i += 3)
        colours.insert((std::uint32_t(img.rgb[i]) << 16) | (std::uint32_t(img.rgb[i + 1]) << 8) |
                       img.rgb[i + 2]);
    EXPECT_GT(colours.size(), 50u) << "the frame is (nearly) uniform";
    // The Quake button's face (rect [40, 40, 220, 64] from the bottom left) in its own colour.
    const std::uint8_t* face = img.at(50, 720 - 45);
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
