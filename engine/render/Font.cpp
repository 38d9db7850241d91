/*
 * Wraps one SDL_ttf font handle, from opening to closing, and answers questions about its glyphs
 * and sizes. Font::open is the way in: it checks its arguments and the library's state before a
 * Font takes over the handle, so the other methods use it without a null check.
 */
#include "engine/render/Font.h"

#include "engine/core/Log.h"

#include <SDL_ttf.h>
#include <stdexcept>
#include <string>
#include <utility>

namespace lumora {

std::shared_ptr<Font> Font::open(const std::filesystem::path& file, int pointSize, bool fixedSize) {
    if (pointSize <= 0) {
        throw std::invalid_argument("Font::open: the point size must be above 0, not " +
                                    std::to_string(pointSize));
    }
    if (TTF_WasInit() == 0) {
        throw std::logic_error("Font::open: the font library is not started (create a Fonts first)");
    }
    TTF_Font* handle = TTF_OpenFont(file.c_str(), pointSize);
    if (handle == nullptr) {
        Log::error("cannot open font " + file.string() + ": " + TTF_GetError());
        return nullptr;
    }
    // The constructor is private, which rules out std::make_shared.
    return std::shared_ptr<Font>(new Font(handle, file, pointSize, fixedSize));
}

Font::Font(TTF_Font* handle, std::filesystem::path file, int pointSize, bool fixedSize)
    : handle_(handle), file_(std::move(file)), pointSize_(pointSize), fixedSize_(fixedSize) {}

Font::~Font() {
    // This must run before the last TTF_Quit, which shuts down the library the handle depends on.
    TTF_CloseFont(handle_);
}

bool Font::hasGlyph(char32_t codePoint) const {
    // SDL_ttf returns the glyph's index here, and 0 when the font has none.
    return TTF_GlyphIsProvided32(handle_, codePoint) != 0;
}

int Font::ascent() const {
    return TTF_FontAscent(handle_);
}

int Font::height() const {
    return TTF_FontHeight(handle_);
}

int Font::lineSkip() const {
    return TTF_FontLineSkip(handle_);
}

int Font::textWidth(std::string_view utf8) const {
    if (utf8.empty()) {
        return 0;
    }
    // A string_view need not end in a zero byte, which SDL_ttf requires, so the text is copied.
    const std::string text(utf8);
    int width = 0;
    int height = 0;
    if (TTF_SizeUTF8(handle_, text.c_str(), &width, &height) != 0) {
        return 0;
    }
    return width;
}

SurfacePtr Font::render(std::string_view utf8, ColorBytes color) const {
    // SDL_ttf treats text of zero width as an error, so empty text leaves early without a log
    // line.
    if (utf8.empty()) {
        return nullptr;
    }
    const std::string text(utf8);
    SurfacePtr surface(
        TTF_RenderUTF8_Blended(handle_, text.c_str(), SDL_Color{color.r, color.g, color.b, color.a}));
    if (!surface) {
        Log::error("cannot draw text with " + file_.string() + ": " + TTF_GetError());
    }
    return surface;
}

} // namespace lumora
