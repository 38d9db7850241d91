#pragma once

#include <SDL.h>
#include <memory>

namespace lumora {

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

// An SDL surface owned by one scope.
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

} // namespace lumora
