// A minimal PNG writer (RGB, 8 bits, uncompressed deflate blocks): screenshots need no library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qt::player {

/// Write `rgb` (width × height × 3 bytes, top row first) to `path`. Returns false when the file
/// could not be written.
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb);

/// CRC-32 (ISO-HDLC) as PNG chunks use it.
std::uint32_t crc32(const std::uint8_t* data, std::size_t n, std::uint32_t crc = 0);

} // namespace qt::player
