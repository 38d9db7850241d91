/*
 * Connects world drawing to an engine: component types, the drawer service and the picture loader.
 * Both installWorldDrawing overloads get their drawer from provideDrawer, then differ in what
 * calls it each frame. The Renderer service has to be provided first.
 */
#include "engine/render/InstallWorld.h"

#include "engine/core/Engine.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/CameraBackground.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PolylineRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldDrawer.h"

#include <memory>
#include <stdexcept>

namespace lumora {
namespace {
std::shared_ptr<WorldDrawer> provideDrawer(Engine& engine) {
    // Both checks come before anything is created or provided, so a refused install leaves the
    // engine as it was.
    if (engine.findService<WorldDrawer>() != nullptr) {
        throw std::logic_error("installWorldDrawing: world drawing is already installed");
    }
    auto* renderer = engine.findService<Renderer>();
    if (renderer == nullptr) {
        throw std::logic_error("installWorldDrawing: the engine has no Renderer service yet");
    }
    auto drawer = std::make_shared<WorldDrawer>(engine, *renderer);
    engine.provide(drawer);
    return drawer;
}
} // namespace

void registerWorldTypes(ComponentRegistry& registry) {
    // The name is a separate string, so renaming the C++ class does not change what scene files
    // must say.
    registry.add<SpriteRenderer>("SpriteRenderer");
    registry.add<PolylineRenderer>("PolylineRenderer");
    registry.add<MeshRenderer>("MeshRenderer");
    registry.add<CameraBackground>("CameraBackground");
}

WorldDrawer& installWorldDrawing(Engine& engine, std::function<void()>& frameHook) {
    auto drawer = provideDrawer(engine);
    // This replaces whatever the hook held. The captured shared_ptr keeps the drawer alive as long
    // as the hook; no picture loader is registered here.
    frameHook = [drawer] { drawer->draw(); };
    return *drawer;
}

WorldDrawer& installWorldDrawing(Engine& engine) {
    auto drawer = provideDrawer(engine);
    // The service can be dereferenced unchecked, as provideDrawer has thrown if there was none.
    registerPictureLoader(engine, *engine.findService<Renderer>());
    engine.addStageHandler(FrameStage::Draw, [drawer] { drawer->drawFrame(); });
    return *drawer;
}

void registerPictureLoader(Engine& engine, Renderer& renderer) {
    // The first function decodes without touching the renderer instance; the second makes the
    // texture with it. The renderer is captured by reference, so it must outlive the registered
    // loader.
    engine.resources().registerLoader<Texture>(
        {".png", ".jpg"},
        [](const std::filesystem::path& file) { return Resources::Prepared{Renderer::decodePicture(file), {}}; },
        [&renderer](const std::filesystem::path& file, const std::string& /*path*/, const std::shared_ptr<void>& data) {
            // The cast is unchecked: data must be the surface that decodePicture produced.
            return renderer.loadTexture(file, std::static_pointer_cast<SDL_Surface>(data));
        },
        Resources::Shedding{[&renderer] { renderer.shedUnseen(); },
                            [](const std::shared_ptr<void>& texture) {
                                return Renderer::holdsPixels(*std::static_pointer_cast<Texture>(texture));
                            }});
}

} // namespace lumora
