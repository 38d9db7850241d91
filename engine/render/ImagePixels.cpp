#include "engine/render/ImagePixels.h"

#include "engine/core/Log.h"
#include "engine/render/SurfacePtr.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstring>
#include <string>

namespace lumora {
namespace {

std::size_t byteCount(int width, int height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

} // namespace

ImagePixels ImagePixels::load(const std::filesystem::path& file) {
    SurfacePtr decoded(IMG_Load(file.c_str()));
    if (!decoded) {
        Log::error("cannot read picture " + file.string() + ": " + IMG_GetError());
        return {};
    }
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba || SDL_LockSurface(rgba.get()) != 0) {
        Log::error("cannot convert picture " + file.string() + ": " + SDL_GetError());
        return {};
    }
    ImagePixels image{rgba->w, rgba->h, std::vector<std::uint8_t>(byteCount(rgba->w, rgba->h))};
    const auto rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    const auto* source = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int row = 0; row < rgba->h; ++row) {
        std::memcpy(image.rgba.data() + static_cast<std::size_t>(row) * rowBytes,
                    source + static_cast<std::ptrdiff_t>(row) * rgba->pitch, rowBytes);
    }
    SDL_UnlockSurface(rgba.get());
    return image;
}

bool ImagePixels::savePng(const std::filesystem::path& file) const {
    if (empty() || rgba.size() != byteCount(width, height)) {
        Log::error("cannot save " + file.string() +
                   ": the picture is empty or its size does not match its pixels");
        return false;
    }
    // The surface only borrows the pixels for the call; IMG_SavePNG does not write through it.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width,
                                                          height, 32, width * 4, SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        Log::error("cannot save " + file.string() + ": " + SDL_GetError());
        return false;
    }
    if (IMG_SavePNG(surface.get(), file.c_str()) != 0) {
        Log::error("cannot save " + file.string() + ": " + IMG_GetError());
        return false;
    }
    return true;
}

} // namespace lumora
