/*
 * Registers the device services with the engine, choosing the file sharing by whether the run is
 * headless. Making the storage service also creates its folder on disk.
 */
#include "engine/device/InstallDevice.h"

#include "engine/core/Engine.h"
#include "engine/device/CameraPermission.h"
#include "engine/device/FileSharing.h"
#include "engine/device/ScreenCapture.h"
#include "engine/device/StorageFolder.h"
#include "engine/device/WallClock.h"
#include "engine/render/Renderer.h"

namespace lumora {

void installDeviceServices(Engine& engine, const std::filesystem::path& storageFolder, bool headless) {
    engine.provide<CameraPermission>(std::make_shared<DesktopCameraPermission>());
    if (headless) {
        engine.provide<FileSharing>(std::make_shared<RecordingFileSharing>());
    } else {
        engine.provide<FileSharing>(std::make_shared<DesktopFileSharing>());
    }
    engine.provide(std::make_shared<StorageFolder>(storageFolder));
    engine.provide<WallClock>(std::make_shared<SystemWallClock>());
    // The capture keeps references to both engine and renderer, so a Renderer has to be registered
    // before this call for screen capture to exist.
    if (auto* renderer = engine.findService<Renderer>()) {
        engine.provide<ScreenCapture>(std::make_shared<RendererScreenCapture>(engine, *renderer));
    }
}

} // namespace lumora
