// The player's built-in bitmap font (printable ASCII, 5×7 glyphs in 6×8 cells).
#pragma once

namespace qt::player {

constexpr int kGlyphWidth = 5, kGlyphHeight = 7;
constexpr int kCellWidth = 6, kCellHeight = 8;

/// Is pixel (x, y) of glyph `c` set? (y = 0 is the top row.) Characters outside printable ASCII
/// are blank.
bool glyphPixel(char c, int x, int y);

} // namespace qt::player
