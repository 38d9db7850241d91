#include "engine/render/Texture.h"

#include <SDL.h>
#include <utility>

namespace lumora {

Texture::Texture(SDL_Texture* handle, int width, int height, std::string name, bool streaming,
                 const Renderer* owner, std::weak_ptr<void> ownerAlive)
    : handle_(handle), width_(width), height_(height), name_(std::move(name)), streaming_(streaming),
      owner_(owner), ownerAlive_(std::move(ownerAlive)) {}

Texture::~Texture() {
    // SDL_DestroyRenderer already freed the textures of a renderer that is gone.
    if (!ownerAlive_.expired() && handle_ != nullptr) {
        SDL_DestroyTexture(handle_);
    }
}

} // namespace lumora
