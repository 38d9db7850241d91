/*
 * Shares opened fonts through a cache and builds the fallback list for a given font. Both load and
 * fallbacksFor go through the private open, which remembers successes and failures alike.
 */
#include "engine/render/Fonts.h"

#include <SDL_ttf.h>
#include <stdexcept>

namespace lumora {

Fonts::Fonts() {
    // TTF_Init and TTF_Quit count, so several owners can share the library.
    if (TTF_Init() != 0) {
        // A throwing constructor skips the destructor, so the failed start gets no TTF_Quit.
        throw std::runtime_error(std::string("Fonts: the font library did not start: ") + TTF_GetError());
    }
}

Fonts::~Fonts() {
    // The cached fonts must go first, since closing a font needs the library still running.
    fonts_.clear();
    TTF_Quit();
}

std::shared_ptr<Font> Fonts::load(const std::filesystem::path& file, int pointSize) {
    return open(file, pointSize, false);
}

std::shared_ptr<Font> Fonts::open(const std::filesystem::path& file, int pointSize, bool fixedSize) {
    // Normalising is purely textual: "a/../b.ttf" and "b.ttf" share an entry, but symbolic links
    // are not resolved.
    const auto key = std::make_pair(file.lexically_normal().string(), pointSize);
    if (const auto found = fonts_.find(key); found != fonts_.end()) {
        return found->second;
    }
    if (failed_.contains(key)) {
        return nullptr;
    }
    auto font = Font::open(file, pointSize, fixedSize);
    if (!font) {
        // A failed file and size is not tried again by this object, even if the file appears
        // later.
        failed_.insert(key);
        return nullptr;
    }
    fonts_[key] = font;
    return font;
}

void Fonts::addFallback(const std::filesystem::path& file, int nativeSize) {
    if (file.empty()) {
        throw std::invalid_argument("Fonts::addFallback: the font file is empty");
    }
    if (nativeSize < 0) {
        throw std::invalid_argument("Fonts::addFallback: the native size cannot be negative");
    }
    fallbacks_.push_back({file, nativeSize});
}

std::vector<std::shared_ptr<Font>> Fonts::fallbacksFor(const Font& main) {
    std::vector<std::shared_ptr<Font>> fonts;
    for (const auto& fallback : fallbacks_) {
        const bool fixedSize = fallback.nativeSize > 0;
        // For text at size 24, an outline fallback opens at 24 and a bitmap one at its native
        // size.
        auto font = open(fallback.file, fixedSize ? fallback.nativeSize : main.pointSize(), fixedSize);
        if (font && font.get() != &main) {
            fonts.push_back(std::move(font));
        }
    }
    return fonts;
}

} // namespace lumora
