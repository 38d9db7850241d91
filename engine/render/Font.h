#pragma once

#include "engine/render/ColorBytes.h"
#include "engine/render/SurfacePtr.h"

#include <filesystem>
#include <memory>
#include <string_view>

typedef struct _TTF_Font TTF_Font;

namespace lumora {

// One font file opened at one size. Bitmap fonts (colour emoji) only exist at their native
// size; the text layout scales what they draw to the line of the font they stand in for.
class Font {
public:
    // nullptr (and a log line) when the file is missing or is not a font.
    static std::shared_ptr<Font> open(const std::filesystem::path& file, int pointSize, bool fixedSize);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    Font(Font&&) = delete;
    Font& operator=(Font&&) = delete;

    const std::filesystem::path& file() const { return file_; }
    int pointSize() const { return pointSize_; }
    bool fixedSize() const { return fixedSize_; }
    bool hasGlyph(char32_t codePoint) const;

    // Unscaled metrics in pixels.
    int ascent() const;
    int height() const;
    int lineSkip() const;
    int textWidth(std::string_view utf8) const;

    // One line of text, anti-aliased, as ARGB8888; nullptr when nothing can be drawn.
    SurfacePtr render(std::string_view utf8, ColorBytes color) const;

private:
    Font(TTF_Font* handle, std::filesystem::path file, int pointSize, bool fixedSize);

    TTF_Font* handle_;
    std::filesystem::path file_;
    int pointSize_;
    bool fixedSize_;
};

} // namespace lumora
