#pragma once

#include "engine/core/Color.h"

#include <filesystem>

namespace lumora {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

// How a text is drawn. Sizes are in screen pixels: a canvas that scales its widgets passes the
// scaled point size so the glyphs stay sharp.
struct TextStyle {
    std::filesystem::path font;
    int pointSize = 24;
    Color color = Color::black();
    // Lines break between words to stay within this width; 0 keeps each paragraph on one line.
    float wrapWidth = 0;
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;
};

} // namespace lumora
