// Renders the web page's icons from the game's logo: the four blocks of the boot scene's "Logo"
// (their colours and where its intro animation leaves them), on the page's background colour.
// Writes icon-192.png, icon-512.png, icon-maskable-512.png (the blocks inside the middle 60%, the
// part every launcher's mask keeps), apple-touch-icon.png (180 px, opaque) and favicon.ico (a
// 32 px PNG inside an ICO). scripts/web.sh runs it on every build:
//   make_icons content/scenes/boot.scene.json build/web/site
#include <nlohmann/json.hpp>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;
using Rgb = std::array<double, 3>;

constexpr Rgb kBackground = {0x1d / 255.0, 0x24 / 255.0, 0x30 / 255.0}; // the page's #1d2430

struct Block {
    double x, z; // the block's centre in the logo's plane, a block being 1 wide
    Rgb colour;
};

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "make_icons: %s\n", what.c_str());
    std::exit(1);
}

// The logo's blocks: each child of "Logo" with a material, placed at the last key of its
// localPosition track in the intro clip.
std::vector<Block> logoBlocks(const Json& scene) {
    const Json& materials = scene.at("materials");
    for (const Json& o : scene.at("objects")) {
        if (o.value("id", "") != "Logo") continue;
        const Json* tracks = nullptr;
        for (const Json& c : o.at("components"))
            if (c.value("type", "") == "Animator")
                tracks = &c.at("controller").at("clips").at("intro").at("tracks");
        if (!tracks) fail("the Logo has no intro animation");
        std::vector<Block> blocks;
        for (const Json& child : o.at("children")) {
            for (const Json& c : child.at("components")) {
                if (c.value("type", "") != "MeshRenderer") continue;
                const Json& colour = materials.at(c.at("material").get<std::string>()).at("color");
                Block b{
                    0,
                    0,
                    {colour[0].get<double>(), colour[1].get<double>(), colour[2].get<double>()}};
                for (const Json& t : *tracks)
                    if (t.value("path", "") == child.value("id", "") &&
                        t.value("property", "") == "localPosition") {
                        const Json& last = t.at("keys").back()[1];
                        b.x = last[0].get<double>();
                        b.z = last[2].get<double>();
                    }
                blocks.push_back(b);
            }
        }
        if (blocks.empty()) fail("the Logo has no blocks");
        return blocks;
    }
    fail("the scene has no object \"Logo\"");
}

// Signed distance to a rounded square of half-size h and corner radius r, centred at 0.
double roundedSquare(double x, double y, double h, double r) {
    const double qx = std::abs(x) - h + r, qy = std::abs(y) - h + r;
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - r;
}

// An RGBA image of `size` px: the blocks fill `share` of it, on a background square with rounded
// corners (`corner` of the size; 0 is a full square, for the opaque and maskable icons).
std::vector<unsigned char> render(const std::vector<Block>& blocks, int size, double share,
                                  double corner) {
    double extent = 0;
    for (const Block& b : blocks)
        extent = std::max({extent, std::abs(b.x) + 0.5, std::abs(b.z) + 0.5});
    const double scale = share * size / (2 * extent); // pixels per block width
    std::vector<unsigned char> px(std::size_t(size) * std::size_t(size) * 4);
    constexpr int kSub = 4; // 4x4 samples a pixel
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Rgb sum{0, 0, 0};
            double alpha = 0;
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx) {
                    const double fx = x + (sx + 0.5) / kSub - size / 2.0;
                    const double fy = y + (sy + 0.5) / kSub - size / 2.0;
                    if (roundedSquare(fx, fy, size / 2.0, corner * size) > 0) continue;
                    Rgb c = kBackground;
                    for (const Block& b : blocks) {
                        // Seen from above, as the boot camera does: x right, z down.
                        const double d =
                            roundedSquare(fx / scale - b.x, fy / scale - b.z, 0.5, 0.12);
                        if (d <= 0) {
                            // A lighter rim on each block, as the edges read in the game.
                            const double rim = d > -0.06 ? 1.12 : 1.0;
                            for (int i = 0; i < 3; ++i) c[i] = std::min(1.0, b.colour[i] * rim);
                        }
                    }
                    for (int i = 0; i < 3; ++i) sum[i] += c[i];
                    alpha += 1;
                }
            unsigned char* p = &px[(std::size_t(y) * std::size_t(size) + std::size_t(x)) * 4];
            for (int i = 0; i < 3; ++i)
                p[i] =
                    alpha > 0 ? static_cast<unsigned char>(std::lround(255 * sum[i] / alpha)) : 0;
            p[3] = static_cast<unsigned char>(std::lround(255 * alpha / (kSub * kSub)));
        }
    return px;
}

void append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    const auto* bytes = static_cast<const unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

std::vector<unsigned char> png(const std::vector<unsigned char>& rgba, int size) {
    std::vector<unsigned char> out;
    if (!stbi_write_png_to_func(append, &out, size, size, 4, rgba.data(), size * 4))
        fail("PNG encoding failed");
    return out;
}

void write(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!f.flush()) fail("cannot write " + path);
}

// An ICO file holding one PNG image (every browser reads PNG inside ICO).
std::vector<unsigned char> ico(const std::vector<unsigned char>& image, int size) {
    std::vector<unsigned char> out = {0, 0, 1, 0, 1, 0}; // reserved, type 1 (icon), one image
    const auto u16 = [&](unsigned v) {
        out.push_back(v & 0xff);
        out.push_back((v >> 8) & 0xff);
    };
    const auto u32 = [&](unsigned v) {
        u16(v & 0xffff);
        u16(v >> 16);
    };
    out.push_back(static_cast<unsigned char>(size));
    out.push_back(static_cast<unsigned char>(size));
    out.push_back(0); // no palette
    out.push_back(0);
    u16(1);  // colour planes
    u16(32); // bits a pixel
    u32(unsigned(image.size()));
    u32(22); // the image follows this header and its one entry
    out.insert(out.end(), image.begin(), image.end());
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_icons BOOT_SCENE OUT_DIR\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) fail(std::string("cannot read ") + argv[1]);
    std::vector<Block> blocks;
    try {
        blocks = logoBlocks(Json::parse(in));
    } catch (const Json::exception& e) {
        fail(std::string(argv[1]) + ": " + e.what());
    }
    const std::string dir = argv[2];
    write(dir + "/icon-192.png", png(render(blocks, 192, 0.72, 0.18), 192));
    write(dir + "/icon-512.png", png(render(blocks, 512, 0.72, 0.18), 512));
    write(dir + "/icon-maskable-512.png", png(render(blocks, 512, 0.56, 0), 512));
    write(dir + "/apple-touch-icon.png", png(render(blocks, 180, 0.66, 0), 180));
    write(dir + "/favicon.ico", ico(png(render(blocks, 32, 0.84, 0.18), 32), 32));
    return 0;
}
