// The live reload's error banner: the message wrapped to the screen's width, newest fault shown.
#include "player/reload_banner.hpp"

#include "player/gl_renderer.hpp"

#include <algorithm>
#include <vector>

namespace qt::player {

// Draws a dark red band with a fixed heading and the message below it, broken wherever the
// measured text grows too wide, even inside a word. Wrapping comes first because the band's height
// depends on the line count.
void drawReloadError(Renderer& r, Vec2 screen, const std::string& message) {
    const float size = 16, lineH = 20, margin = 12;
    const float width = screen.x - 2 * margin;
    std::vector<std::string> lines{"Content error (the previous level keeps running):"};
    std::string current;
    for (char c : message) {
        current += c;
        if (r.textWidth(current, size) > width - 16) {
            lines.push_back(current);
            current.clear();
        }
    }
    if (!current.empty()) lines.push_back(current);
    const float h = lineH * float(lines.size()) + 12;
    r.rect(Vec4(margin, margin, width, h), Color(0.45f, 0.05f, 0.05f, 0.9f));
    // Three lines make the band 72 high; their y values are 62, 42 and 22.
    float y = margin + h - 6 - size;
    for (const std::string& l : lines) {
        r.text(margin + 8, y, l, size, Color(1, 0.95f, 0.9f, 1));
        y -= lineH;
    }
}

} // namespace qt::player
