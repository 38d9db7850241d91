#pragma once

#include "engine/core/Rect.h"
#include "engine/core/Vec2.h"
#include "engine/render/Fonts.h"
#include "engine/render/Quad.h"
#include "engine/render/TextStyle.h"
#include "engine/render/Texture.h"

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace lumora {

class Renderer;

// Turns UTF-8 text into textures, one per distinct text, font, size, colour, wrap width and
// line alignment, and keeps the recently used ones, so an unchanged text costs one texture
// draw per frame. The colour's alpha is applied when drawing, so fading a text reuses its
// texture. Owned by its renderer (Renderer::text()).
class TextRenderer {
public:
    // Adds the system colour emoji font as a fallback when it is installed.
    explicit TextRenderer(Renderer& renderer);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;
    TextRenderer(TextRenderer&&) = delete;
    TextRenderer& operator=(TextRenderer&&) = delete;

    Fonts& fonts() { return fonts_; }

    // Laid-out size in pixels; {0, 0} for an empty text or a font that cannot be opened.
    Vec2 measure(std::string_view text, const TextStyle& style);
    // The text as one texture, lines aligned as the style says; nullptr when there is nothing
    // to draw or the font cannot be opened.
    std::shared_ptr<Texture> texture(std::string_view text, const TextStyle& style);
    // Draws the text aligned within a box in screen space; a rotated or scaled box (a
    // parallelogram) carries the text with it. Text larger than the box overflows it.
    void draw(std::string_view text, const TextStyle& style, const Quad& box);
    void draw(std::string_view text, const TextStyle& style, const Rect& box) {
        draw(text, style, Quad::fromRect(box));
    }

    // Pixels held by cached text textures; the least recently used go past this budget.
    static constexpr std::size_t cacheBudgetBytes = std::size_t{64} << 20U;

private:
    struct Entry {
        std::shared_ptr<Texture> texture;
        std::size_t bytes;
        std::list<std::string>::iterator recent;
    };

    std::shared_ptr<Texture> build(std::string_view text, const TextStyle& style);

    Renderer& renderer_;
    Fonts fonts_;
    std::unordered_map<std::string, Entry> textures_;
    std::list<std::string> recent_; // most recently used first
    std::size_t cachedBytes_ = 0;
    std::unordered_map<std::string, Vec2> sizes_;
    std::string key_; // the key being looked up, kept to reuse its memory
};

} // namespace lumora
