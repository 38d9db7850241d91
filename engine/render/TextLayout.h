#pragma once

#include "engine/core/Vec2.h"
#include "engine/render/Font.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lumora {

// A stretch of one line drawn with one font. Bitmap fonts carry a scale that brings their
// glyphs to the height of the text's own font.
struct TextRun {
    const Font* font = nullptr;
    std::string utf8;
    float scale = 1;
    float width = 0;
};

struct TextLine {
    std::vector<TextRun> runs;
    float width = 0;
};

// Breaks a text into lines (at '\n', and between words to fit a width) and each line into runs
// of characters that one font provides: the main font where it has the glyph, otherwise the
// first fallback that has it. Marks that join or modify a character stay with its font.
class TextLayout {
public:
    TextLayout(std::string_view text, const Font& main, std::span<const std::shared_ptr<Font>> fallbacks,
               float wrapWidth);

    const std::vector<TextLine>& lines() const { return lines_; }
    // Width of the widest line by the height of all lines; {0, 0} for an empty text.
    Vec2 size() const { return size_; }
    float lineSkip() const { return static_cast<float>(main_.lineSkip()); }
    // Pixels from a line's top to where a run of `run`'s font starts, so baselines meet.
    float runTop(const TextRun& run) const;

private:
    std::vector<TextRun> splitRuns(const std::vector<char32_t>& line) const;
    float measure(const std::vector<char32_t>& line) const;
    void addParagraph(const std::vector<char32_t>& paragraph, float wrapWidth);
    void addLine(const std::vector<char32_t>& line);
    const Font* fontFor(char32_t codePoint, const Font* previous) const;
    float scaleOf(const Font& font) const;

    const Font& main_;
    std::span<const std::shared_ptr<Font>> fallbacks_;
    std::vector<TextLine> lines_;
    Vec2 size_;
};

} // namespace lumora
