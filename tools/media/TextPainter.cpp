/*
 * Renders UTF-8 strings and emoji into canvases through SDL_ttf. Text first gets a font that
 * covers its characters, then is drawn to a surface that becomes a canvas; outlined text lays the
 * plain rendering over a wider one in the rim colour. Opened fonts are cached and shared by these
 * calls, so an outline set on one stays until it is reset.
 */
#include "tools/media/TextPainter.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <stdexcept>
#include <vector>

namespace lumora::media {

namespace {

constexpr const char* kRegular = "ComicNeue-Regular.otf";
constexpr const char* kBold = "ComicNeue-Bold.otf";
constexpr const char* kFallbackRegular = "DejaVuSans.ttf";
constexpr const char* kFallbackBold = "DejaVuSans-Bold.ttf";
constexpr const char* kEmoji = "NotoColorEmoji.ttf";
// The colour font only holds bitmaps of this one size.
constexpr int kEmojiBitmapSize = 109;

// The lead byte tells how many bytes follow, and each of those adds six bits. For C3 A9, extra is
// 1 and the mask 0x1F leaves 3, so (3 << 6) | 0x29 gives U+00E9.
std::vector<char32_t> decodeUtf8(const std::string& text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        // Checked before the inner loop, which reads up to text[i + extra].
        if (i + static_cast<std::size_t>(extra) >= text.size())
            throw std::invalid_argument("truncated UTF-8 in '" + text + "'");
        char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// Emoji presentation selectors have no glyph of their own; the colour font maps the base character.
std::string withoutSelectors(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (utf8.compare(i, 3, "\xEF\xB8\x8F") == 0) {
            // The loop's own increment skips the third byte of the selector.
            i += 2;
            continue;
        }
        out += utf8[i];
    }
    return out;
}

} // namespace

TextPainter::TextPainter(std::filesystem::path fontFolder) : folder_(std::move(fontFolder)) {
    // A throw here skips the destructor, so TTF_Quit only ever answers a TTF_Init that succeeded.
    if (TTF_Init() != 0) throw std::runtime_error(std::string("cannot start the font renderer: ") + TTF_GetError());
}

TextPainter::~TextPainter() {
    // Fonts must be closed while the library is still running, hence before TTF_Quit.
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
    TTF_Quit();
}

// The cache owns the returned font, so callers must not close it. Each size of a file is a
// separate entry.
TTF_Font* TextPainter::font(const std::string& file, int pixelSize) {
    const auto key = std::make_pair(file, pixelSize);
    if (auto found = fonts_.find(key); found != fonts_.end()) return found->second;
    const auto path = folder_ / file;
    TTF_Font* opened = TTF_OpenFont(path.string().c_str(), pixelSize);
    if (opened == nullptr) throw std::runtime_error("cannot open font " + path.string() + ": " + TTF_GetError());
    fonts_.emplace(key, opened);
    return opened;
}

TTF_Font* TextPainter::fontFor(const std::string& utf8, int pixelSize, bool bold) {
    TTF_Font* main = font(bold ? kBold : kRegular, pixelSize);
    // One missing character moves the whole string to the fallback, so a string never mixes two
    // typefaces. Spaces don't count as missing.
    for (char32_t cp : decodeUtf8(utf8)) {
        if (cp != U' ' && !TTF_GlyphIsProvided32(main, static_cast<Uint32>(cp)))
            return font(bold ? kFallbackBold : kFallbackRegular, pixelSize);
    }
    return main;
}

Canvas TextPainter::text(const std::string& utf8, int pixelSize, Rgba colour, bool bold) {
    if (utf8.empty()) throw std::invalid_argument("TextPainter::text needs some text");
    TTF_Font* f = fontFor(utf8, pixelSize, bold);
    TTF_SetFontOutline(f, 0);
    SDL_Surface* surface = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{colour.r, colour.g, colour.b, colour.a});
    if (surface == nullptr) throw std::runtime_error("cannot render '" + utf8 + "': " + TTF_GetError());
    Canvas out = Canvas::fromSurface(*surface);
    SDL_FreeSurface(surface);
    return out;
}

Canvas TextPainter::outlinedText(const std::string& utf8, int pixelSize, Rgba fill, Rgba rim, int rimWidth,
                                 bool bold) {
    if (utf8.empty()) throw std::invalid_argument("TextPainter::outlinedText needs some text");
    TTF_Font* f = fontFor(utf8, pixelSize, bold);
    TTF_SetFontOutline(f, rimWidth);
    SDL_Surface* back = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{rim.r, rim.g, rim.b, rim.a});
    // Reset before the null check, so a failed rendering doesn't leave the cached font outlined
    // for later callers.
    TTF_SetFontOutline(f, 0);
    if (back == nullptr) throw std::runtime_error("cannot render '" + utf8 + "': " + TTF_GetError());
    Canvas out = Canvas::fromSurface(*back);
    SDL_FreeSurface(back);
    // The outline widens the rendering by rimWidth on every side, so the fill moves in by that
    // much to sit centred; with a rim of 4 it starts at (4, 4).
    out.draw(text(utf8, pixelSize, fill, bold), {rimWidth, rimWidth});
    return out;
}

Canvas TextPainter::emoji(const std::string& utf8) {
    const std::string bare = withoutSelectors(utf8);
    if (bare.empty()) throw std::invalid_argument("TextPainter::emoji needs a character");
    TTF_Font* f = font(kEmoji, kEmojiBitmapSize);
    // Selectors are already gone here, as they would fail this check. Every remaining character
    // needs a glyph, so an unsupported emoji stops with an error instead of drawing a placeholder
    // box.
    for (char32_t cp : decodeUtf8(bare)) {
        if (!TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp)))
            throw std::runtime_error("the emoji font has no picture for '" + utf8 + "'");
    }
    SDL_Surface* surface = TTF_RenderUTF8_Blended(f, bare.c_str(), SDL_Color{255, 255, 255, 255});
    if (surface == nullptr) throw std::runtime_error("cannot render emoji '" + utf8 + "': " + TTF_GetError());
    Canvas out = Canvas::fromSurface(*surface);
    SDL_FreeSurface(surface);
    return out.trimmed();
}

} // namespace lumora::media
