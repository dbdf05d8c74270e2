// PNG encoding through stb_image_write; the file itself through a stream, so that a failed
// write is seen.
#include "player/png_writer.hpp"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

#include <fstream>

namespace qt::player {

namespace {
void append(void* context, void* data, int size) {
    auto* out = static_cast<std::string*>(context);
    out->append(static_cast<const char*>(data), std::size_t(size));
}
} // namespace

bool writePng(const std::string& path, int width, int height,
              const std::vector<std::uint8_t>& rgb) {
    if (width <= 0 || height <= 0 || rgb.size() != std::size_t(width) * std::size_t(height) * 3)
        return false;
    std::string encoded;
    if (!stbi_write_png_to_func(append, &encoded, width, height, 3, rgb.data(), width * 3))
        return false;
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(encoded.data(), std::streamsize(encoded.size()));
    f.close();
    return bool(f);
}

} // namespace qt::player
