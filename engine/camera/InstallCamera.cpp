/*
 * Registers CameraInput with the component registry and provides the engine with a shared
 * CameraFeed, which is handed ownership of the source.
 */
#include "engine/camera/InstallCamera.h"

#include "engine/camera/CameraFeed.h"
#include "engine/camera/CameraInput.h"
#include "engine/core/Engine.h"
#include "engine/data/ComponentRegistry.h"

namespace lumora {

void registerCameraTypes(ComponentRegistry& registry) {
    registry.add<CameraInput>("CameraInput");
}

void installCamera(Engine& engine, std::unique_ptr<CameraSource> source) {
    engine.provide(std::make_shared<CameraFeed>(engine, std::move(source)));
}

} // namespace lumora
