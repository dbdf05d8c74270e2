// The face the player sets every text in, read once for the tests that measure or rasterise it.
#pragma once

#include "player/text/font_face.hpp"

#include <filesystem>

namespace qt::player {

inline const FontFace& gameFont() {
    static const FontFace f(std::filesystem::path(QT_SOURCE_DIR) /
                            "content/fonts/Comfortaa-Bold.ttf");
    return f;
}

} // namespace qt::player
