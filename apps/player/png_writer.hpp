// Screenshots as PNG files through stb_image_write (deflate-compressed, filtered per row).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qt::player {

/// Write `rgb` (width × height × 3 bytes, top row first) to `path`. Returns false when the image
/// could not be encoded or the file could not be written.
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb);

} // namespace qt::player
