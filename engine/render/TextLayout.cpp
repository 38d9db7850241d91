/*
 * Breaks UTF-8 text into lines of single-font runs and measures them. The constructor cuts the
 * text at newlines, addParagraph wraps each piece at spaces, and addLine stores the runs that
 * splitRuns builds with a font from fontFor for each character. Wrapping measures through
 * splitRuns too, so the widths it tests agree with those stored. Runs point at fonts without
 * owning them, so the fonts must outlive the layout.
 */
#include "engine/render/TextLayout.h"

#include "engine/render/Utf8.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace lumora {
namespace {

// Zero-width joiners, variation selectors, combining accents, skin tones, keycaps and tag
// characters modify the character before them and must be drawn by the same font.
bool joinsPrevious(char32_t cp) {
    return cp == 0x200D || (cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0x0300 && cp <= 0x036F) ||
           (cp >= 0x1F3FB && cp <= 0x1F3FF) || cp == 0x20E3 || (cp >= 0xE0020 && cp <= 0xE007F);
}

} // namespace

TextLayout::TextLayout(std::string_view text, const Font& main,
                       std::span<const std::shared_ptr<Font>> fallbacks, float wrapWidth)
    : main_(main), fallbacks_(fallbacks) {
    if (!std::isfinite(wrapWidth) || wrapWidth < 0) {
        throw std::invalid_argument("TextLayout: the wrap width must be 0 (no wrapping) or a positive width");
    }
    // Empty text has no lines at all, while a lone newline gives two empty ones.
    if (text.empty()) {
        return;
    }
    std::vector<char32_t> paragraph;
    for (const char32_t cp : decodeUtf8(text)) {
        // Dropping carriage returns makes a CR LF pair count as one break.
        if (cp == U'\r') {
            continue;
        }
        if (cp == U'\n') {
            addParagraph(paragraph, wrapWidth);
            paragraph.clear();
            continue;
        }
        paragraph.push_back(cp == U'\t' ? U' ' : cp);
    }
    addParagraph(paragraph, wrapWidth);

    for (const auto& line : lines_) {
        size_.x = std::max(size_.x, line.width);
    }
    // Three lines take two skips plus one font height. The call above has added at least one line,
    // so the unsigned subtraction cannot wrap.
    size_.y = static_cast<float>(lines_.size() - 1) * lineSkip() + static_cast<float>(main_.height());
}

// Puts every run on the main font's baseline: with a main ascent of 20 and a run ascent of 30 at
// scale 0.5, the run starts 20 - 15 = 5 below the line's top.
float TextLayout::runTop(const TextRun& run) const {
    return static_cast<float>(main_.ascent()) - static_cast<float>(run.font->ascent()) * run.scale;
}

void TextLayout::addParagraph(const std::vector<char32_t>& paragraph, float wrapWidth) {
    if (wrapWidth <= 0) {
        addLine(paragraph);
        return;
    }
    std::vector<char32_t> line;
    bool wrapped = false; // spaces where a line was broken are dropped
    const auto begin = paragraph.begin();
    std::size_t i = 0;
    while (i < paragraph.size()) {
        const std::size_t spaceStart = i;
        while (i < paragraph.size() && paragraph[i] == U' ') {
            ++i;
        }
        const std::size_t wordStart = i;
        while (i < paragraph.size() && paragraph[i] != U' ') {
            ++i;
        }
        const std::size_t from = line.empty() && wrapped ? wordStart : spaceStart;
        // The whole line is measured again with the new word, because a run's width comes from its
        // complete string.
        std::vector<char32_t> candidate = line;
        candidate.insert(candidate.end(), begin + static_cast<std::ptrdiff_t>(from),
                         begin + static_cast<std::ptrdiff_t>(i));
        if (measure(candidate) <= wrapWidth) {
            line = std::move(candidate);
            continue;
        }
        if (wordStart == i) {
            break; // trailing spaces that do not fit are dropped
        }
        if (!line.empty()) {
            addLine(line);
            line.clear();
            wrapped = true;
            candidate.assign(begin + static_cast<std::ptrdiff_t>(wordStart),
                             begin + static_cast<std::ptrdiff_t>(i));
            if (measure(candidate) <= wrapWidth) {
                line = std::move(candidate);
                continue;
            }
        }
        // A word wider than the whole line is broken between characters.
        std::vector<char32_t> piece;
        // With room for three letters, "abcdefgh" adds the lines "abc" and "def" and leaves "gh"
        // as the current line, which later words may join. A piece keeps at least one character,
        // so even a too narrow width makes progress.
        for (std::size_t k = wordStart; k < i; ++k) {
            piece.push_back(paragraph[k]);
            if (piece.size() > 1 && measure(piece) > wrapWidth) {
                piece.pop_back();
                addLine(piece);
                wrapped = true;
                piece.assign(1, paragraph[k]);
            }
        }
        line = std::move(piece);
    }
    // Added even when empty, so a blank paragraph still takes up a line.
    addLine(line);
}

void TextLayout::addLine(const std::vector<char32_t>& line) {
    TextLine out{splitRuns(line), 0};
    for (const auto& run : out.runs) {
        out.width += run.width;
    }
    lines_.push_back(std::move(out));
}

float TextLayout::measure(const std::vector<char32_t>& line) const {
    float width = 0;
    for (const auto& run : splitRuns(line)) {
        width += run.width;
    }
    return width;
}

// Starts a run whenever the font changes. The first character kept always starts one, since
// current is null, so runs.back() is valid below. Widths wait until each run's text is complete.
std::vector<TextRun> TextLayout::splitRuns(const std::vector<char32_t>& line) const {
    std::vector<TextRun> runs;
    const Font* current = nullptr;
    for (const char32_t cp : line) {
        const Font* font = fontFor(cp, current);
        if (font == nullptr) {
            continue;
        }
        if (font != current) {
            runs.push_back({font, {}, scaleOf(*font), 0});
            current = font;
        }
        appendUtf8(runs.back().utf8, cp);
    }
    for (auto& run : runs) {
        run.width = static_cast<float>(run.font->textWidth(run.utf8)) * run.scale;
    }
    return runs;
}

// nullptr drops an invisible modifier no font provides; a visible character no font provides
// stays with the main font, which draws its missing-glyph box. Spaces belong to the main font:
// a colour emoji font's space is as wide as an emoji.
const Font* TextLayout::fontFor(char32_t cp, const Font* previous) const {
    const bool modifier = joinsPrevious(cp);
    // Checked before the main font, so a modifier stays in the run of the character it changes
    // even when the main font has it too.
    if (previous != nullptr && modifier && previous->hasGlyph(cp)) {
        return previous;
    }
    if (main_.hasGlyph(cp)) {
        return &main_;
    }
    // Earlier fallbacks win when several have the glyph.
    for (const auto& fallback : fallbacks_) {
        if (fallback->hasGlyph(cp)) {
            return fallback.get();
        }
    }
    return modifier ? nullptr : &main_;
}

// Shrinks or enlarges a fixed-size font to the main font's height: 32 over 128 gives 0.25. The
// height check avoids dividing by zero.
float TextLayout::scaleOf(const Font& font) const {
    if (!font.fixedSize() || font.height() <= 0) {
        return 1;
    }
    return static_cast<float>(main_.height()) / static_cast<float>(font.height());
}

} // namespace lumora
