/*
 * Lays text out, renders it into one SDL surface and hands that to the renderer as a texture, with
 * one cache for measured sizes and one for textures. draw() asks texture() for the picture, which
 * on a miss goes through build() and compose(), and then places it inside a box that may be
 * rotated. Both caches are looked up with the shared member key_, so a key has to be used before
 * the next lookup overwrites it. The colour is baked into the texture, while its alpha is left out
 * of the key and applied at draw time.
 */
#include "engine/render/TextRenderer.h"

#include "engine/render/Renderer.h"
#include "engine/render/SoftwareBlitter.h"
#include "engine/render/SurfacePtr.h"
#include "engine/render/TextLayout.h"

#include <SDL.h>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace lumora {
namespace {

// Builds a cache key into `key`, reusing its memory, so drawing a cached text allocates nothing.
void cacheKey(std::string& key, std::string_view text, const TextStyle& style, bool withLook) {
    // Fields are separated by '\x1f' and the free text goes last, so no field follows it that its
    // characters could run into. Point size 24 and wrap width 199.6 add "24" and "200", each with
    // its separator.
    key.clear();
    const auto number = [&key](long value) {
        // A 64-bit long needs at most 20 characters with its sign, so the conversion cannot run
        // out of room and its error code needs no check.
        std::array<char, 24> digits{};
        char* end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
        key.append(digits.data(), static_cast<std::size_t>(end - digits.data()));
        key += '\x1f';
    };
    key += style.font.native();
    key += '\x1f';
    number(style.pointSize);
    number(std::lround(style.wrapWidth));
    if (withLook) {
        // Alpha is left out on purpose: adding it would build a new texture for each step of a
        // fade.
        const auto c = ColorBytes::from(style.color);
        number(c.r);
        number(c.g);
        number(c.b);
        number(static_cast<long>(style.horizontal));
    }
    key += text;
}

// The share of the spare width that goes to the left of the content. compose() uses it for a line
// within the texture and draw() for the texture within its box, so both follow the same alignment.
float alignFraction(HorizontalAlign align) {
    switch (align) {
    case HorizontalAlign::Left:
        return 0;
    case HorizontalAlign::Center:
        return 0.5F;
    case HorizontalAlign::Right:
        return 1;
    }
    // Reached only by a value outside the enumeration, which is treated as Left.
    return 0;
}

// Callers run this before their empty-text shortcut, so a bad style throws even when there is
// nothing to draw.
void checkStyle(const char* operation, const TextStyle& style) {
    if (style.font.empty()) {
        throw std::invalid_argument(std::string(operation) + ": the text style names no font");
    }
    if (style.pointSize <= 0) {
        throw std::invalid_argument(std::string(operation) + ": the point size must be above 0, not " +
                                    std::to_string(style.pointSize));
    }
}

// A resized copy of a surface (colour emoji are drawn at their bitmap size).
SurfacePtr resample(SDL_Surface& source, int width, int height) {
    SurfacePtr src(SDL_ConvertSurfaceFormat(&source, SDL_PIXELFORMAT_ARGB8888, 0));
    SurfacePtr dst(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    // The resampler is told the source's row length but not the target's, so the target rows must
    // be packed without padding at 4 bytes per pixel.
    if (!src || !dst || dst->pitch != width * 4) {
        return nullptr;
    }
    SoftwareBlitter::resample(static_cast<const std::uint32_t*>(src->pixels), src->pitch / 4, src->w, src->h,
                              static_cast<std::uint32_t*>(dst->pixels), width, height);
    return dst;
}

// Draws the laid-out lines into one transparent surface.
SurfacePtr compose(const TextLayout& layout, ColorBytes color, HorizontalAlign align) {
    const Vec2 size = layout.size();
    const int width = static_cast<int>(std::ceil(size.x));
    const int height = static_cast<int>(std::ceil(size.y));
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    SurfacePtr canvas(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!canvas) {
        return nullptr;
    }
    // Glyphs are rendered fully opaque because draw() applies the style's alpha; keeping it here
    // would fade the text twice.
    color.a = 255;
    float top = 0;
    for (const auto& line : layout.lines()) {
        // Rounding starts each line on a whole pixel: a 50 pixel line in a 101 pixel layout,
        // centred, has 25.5 to its left and starts at 26.
        float x = std::round((size.x - line.width) * alignFraction(align));
        for (const auto& run : line.runs) {
            SurfacePtr drawn = run.font->render(run.utf8, color);
            if (drawn && run.scale != 1) {
                // A 128 pixel high bitmap at scale 0.25 becomes 32 high; the lower bound of 1
                // keeps a tiny run from asking for an empty surface.
                drawn = resample(*drawn, std::max(1, static_cast<int>(std::lround(drawn->w * run.scale))),
                                 std::max(1, static_cast<int>(std::lround(drawn->h * run.scale))));
            }
            if (drawn) {
                // Runs sit side by side, so copying (not blending) keeps the glyph edges' alpha.
                SDL_SetSurfaceBlendMode(drawn.get(), SDL_BLENDMODE_NONE);
                // The blit takes only the position from this rectangle and ignores its zero width
                // and height.
                SDL_Rect at{static_cast<int>(std::lround(x)),
                            static_cast<int>(std::lround(top + layout.runTop(run))), 0, 0};
                SDL_BlitSurface(drawn.get(), nullptr, canvas.get(), &at);
            }
            // Advances by the width the layout measured, not the drawn one, so a run that failed
            // to render still keeps its space.
            x += run.width;
        }
        top += layout.lineSkip();
    }
    return canvas;
}

} // namespace

TextRenderer::TextRenderer(Renderer& renderer) : renderer_(renderer) {
    if (std::filesystem::exists(Fonts::systemEmojiFont)) {
        fonts_.addFallback(Fonts::systemEmojiFont, Fonts::systemEmojiNativeSize);
    }
}

TextRenderer::~TextRenderer() = default;

Vec2 TextRenderer::measure(std::string_view text, const TextStyle& style) {
    checkStyle("TextRenderer::measure", style);
    if (text.empty()) {
        return {};
    }
    // Colour and alignment do not change the size, so styles that differ only in those share one
    // entry.
    cacheKey(key_, text, style, false);
    if (const auto found = sizes_.find(key_); found != sizes_.end()) {
        return found->second;
    }
    const auto font = fonts_.load(style.font, style.pointSize);
    // A failed load is not stored in the size table, so the next call tries the font again.
    if (!font) {
        return {};
    }
    // Held in a local because the layout stores only a span over the fallbacks and a reference to
    // the font.
    const auto fallbacks = fonts_.fallbacksFor(*font);
    const Vec2 size = TextLayout(text, *font, fallbacks, style.wrapWidth).size();
    // Bounded: a text that changes every frame (a timer) must not grow the table for ever.
    if (sizes_.size() >= 4096) {
        sizes_.clear();
    }
    sizes_[key_] = size;
    return size;
}

std::shared_ptr<Texture> TextRenderer::texture(std::string_view text, const TextStyle& style) {
    checkStyle("TextRenderer::texture", style);
    if (text.empty()) {
        return nullptr;
    }
    cacheKey(key_, text, style, true);
    if (const auto found = textures_.find(key_); found != textures_.end()) {
        // Splicing moves the list node without invalidating iterators, so the one stored in the
        // entry stays good.
        recent_.splice(recent_.begin(), recent_, found->second.recent);
        return found->second.texture;
    }
    auto made = build(text, style);
    if (!made) {
        return nullptr;
    }
    // Counted at 4 bytes per pixel: a 200 by 50 texture costs 40,000 bytes.
    const std::size_t bytes =
        static_cast<std::size_t>(made->width()) * static_cast<std::size_t>(made->height()) * 4;
    recent_.push_front(key_);
    textures_.emplace(key_, Entry{made, bytes, recent_.begin()});
    cachedBytes_ += bytes;
    // The newest entry is never evicted, even if it alone exceeds the budget. Eviction drops only
    // the cache's reference, so a caller still holding the texture keeps it.
    while (cachedBytes_ > cacheBudgetBytes && recent_.size() > 1) {
        const auto oldest = textures_.find(recent_.back());
        cachedBytes_ -= oldest->second.bytes;
        textures_.erase(oldest);
        recent_.pop_back();
    }
    return made;
}

std::shared_ptr<Texture> TextRenderer::build(std::string_view text, const TextStyle& style) {
    const auto font = fonts_.load(style.font, style.pointSize);
    if (!font) {
        return nullptr;
    }
    const auto fallbacks = fonts_.fallbacksFor(*font);
    const TextLayout layout(text, *font, fallbacks, style.wrapWidth);
    const SurfacePtr surface = compose(layout, ColorBytes::from(style.color), style.horizontal);
    if (!surface) {
        return nullptr;
    }
    return renderer_.textureFromSurface(*surface, "text");
}

void TextRenderer::draw(std::string_view text, const TextStyle& style, const Quad& box) {
    checkStyle("TextRenderer::draw", style);
    // Written as a negated comparison so that a NaN alpha also draws nothing.
    if (text.empty() || !(style.color.a > 0)) {
        return;
    }
    const auto made = texture(text, style);
    // Side lengths are taken from the corners, so they stay right for a rotated box.
    const float boxWidth = (box.corners[1] - box.corners[0]).length();
    const float boxHeight = (box.corners[3] - box.corners[0]).length();
    if (!made || !(boxWidth > 0 && boxHeight > 0)) {
        return;
    }
    const auto w = static_cast<float>(made->width());
    const auto h = static_cast<float>(made->height());
    // Negative when the text is wider than the box: 120 pixels centred in 100 gives -10, so s runs
    // from -0.1 to 1.1 and the text overflows evenly.
    const float left = std::round((boxWidth - w) * alignFraction(style.horizontal));
    float bottom = 0;
    switch (style.vertical) {
    case VerticalAlign::Top:
        // The offset counts up from the bottom edge, so top alignment puts all the spare height
        // below: 20 in a box of 50 gives 30, and t runs from 0.6 to 1.
        bottom = boxHeight - h;
        break;
    case VerticalAlign::Middle:
        bottom = std::round((boxHeight - h) / 2);
        break;
    case VerticalAlign::Bottom:
        break;
    }
    const float s0 = left / boxWidth;
    const float s1 = (left + w) / boxWidth;
    const float t0 = bottom / boxHeight;
    const float t1 = (bottom + h) / boxHeight;
    const Quad placed{{box.at(s0, t0), box.at(s1, t0), box.at(s1, t1), box.at(s0, t1)}};
    // The tint is white because the texture already has the text's colour; only the alpha is added
    // here.
    renderer_.drawTexture(*made, made->bounds(), placed, Color::white().withAlpha(style.color.a));
}

} // namespace lumora
