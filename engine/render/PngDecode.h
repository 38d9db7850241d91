#pragma once

#include "engine/render/SurfacePtr.h"

#include <filesystem>
#include <memory>

namespace lumora {

// Decodes a PNG straight into an ARGB8888 surface, with no separate conversion pass; null when the
// file cannot be read as a PNG.
std::shared_ptr<SDL_Surface> decodePngArgb(const std::filesystem::path& file);

} // namespace lumora
