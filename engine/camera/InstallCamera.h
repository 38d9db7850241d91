#pragma once

#include "engine/camera/CameraSource.h"

#include <memory>

namespace lumora {

class ComponentRegistry;
class Engine;

// Registers the camera component types under the names scene files use.
void registerCameraTypes(ComponentRegistry& registry);
// Gives the engine its CameraFeed over `source` (null: no camera).
void installCamera(Engine& engine, std::unique_ptr<CameraSource> source);

} // namespace lumora
