#pragma once

#include "tools/media/Canvas.h"

#include <filesystem>
#include <map>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace lumora::media {

// Renders text in the app's child-friendly font (with a fallback for glyphs it lacks) and colour
// emoji pictures, from the fonts shipped in content/fonts.
class TextPainter {
public:
    explicit TextPainter(std::filesystem::path fontFolder);
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    Canvas text(const std::string& utf8, int pixelSize, Rgba colour, bool bold = true);
    // Text with a solid rim around every letter, readable on any background.
    Canvas outlinedText(const std::string& utf8, int pixelSize, Rgba fill, Rgba rim, int rimWidth, bool bold = true);
    // One emoji at the colour font's native bitmap size, cropped to its visible pixels.
    Canvas emoji(const std::string& utf8);

private:
    TTF_Font* font(const std::string& file, int pixelSize);
    TTF_Font* fontFor(const std::string& utf8, int pixelSize, bool bold);

    std::filesystem::path folder_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
};

} // namespace lumora::media
