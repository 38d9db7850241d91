#pragma once

#include "engine/core/Rect.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct SDL_Texture;

namespace lumora {

class Renderer;

// A picture on the renderer that made it. Only that renderer draws it; a texture that outlives
// its renderer stays a harmless empty shell (the renderer freed the pixels with itself).
// Always held by a shared_ptr, so a frame being recorded can keep the pictures it draws.
class Texture : public std::enable_shared_from_this<Texture> {
public:
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    Texture(Texture&&) = delete;
    Texture& operator=(Texture&&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // The file stem for loaded pictures, the given name for made ones.
    const std::string& name() const { return name_; }
    // Every pixel fully opaque.
    bool opaque() const { return opaque_; }
    // The whole picture as a source rectangle in texture pixels (origin bottom-left).
    Rect bounds() const { return {0, 0, static_cast<float>(width_), static_cast<float>(height_)}; }

private:
    friend class Renderer;
    Texture(SDL_Texture* handle, int width, int height, std::string name, bool streaming,
            const Renderer* owner, std::weak_ptr<void> ownerAlive);

    // Null while a software renderer's picture drawn only through resized copies has let its
    // own pixels go; they are read from file_ again when something needs them.
    mutable SDL_Texture* handle_;
    mutable std::filesystem::path file_; // a loaded picture's file; empty for made ones and lost files
    // The renderer's frame count when the own pixels were last read, and whether they were ever
    // drawn as they are rather than only resized.
    mutable std::uint64_t ownReadAt_ = 0;
    mutable bool ownDrawn_ = false;
    // Let go of whole (own pixels and resized copies) while nothing showed it; read again when drawn.
    mutable bool shed_ = false;
    int width_;
    int height_;
    std::string name_;
    bool streaming_; // made by createTexture, so updateTexture may refresh it
    bool opaque_ = false;
    // Unique to these contents among every texture made: changes whenever the pixels do.
    std::uint64_t stamp_ = 0;
    // Software renderers blend from the texture's own memory, and keep resized copies for
    // upright draws at another size (a scaled canvas draws every picture resized, at the same
    // size frame after frame). Most recently used first.
    struct ScaledCopy {
        int sourceX;
        int sourceY;
        int sourceWidth;
        int sourceHeight;
        int width;
        int height;
        std::vector<std::uint32_t> pixels;
        bool drawn = false; // made ahead, it may never be drawn
    };
    mutable std::vector<ScaledCopy> scaled_;
    const Renderer* owner_;
    std::weak_ptr<void> ownerAlive_;
};

} // namespace lumora
