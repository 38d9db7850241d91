/*
 * Names a screen picture after the clock and passes the name, the folder and the callback to the
 * engine's screen capture.
 */
#include "app/shell/ImagemSalva.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/StorageFolder.h"
#include "engine/device/WallClock.h"

namespace lumora::app {

std::string ImagemSalva::nome(std::string_view prefixo, const WallTime& quando) {
    // Without padding, different times can share digits: 1:11:05 and 11:01:05 both end in "1115",
    // so the time cannot be read back from the name.
    return std::string(prefixo) + std::to_string(quando.day) + "-" + std::to_string(quando.month) + "-" +
           std::to_string(quando.year) + "-" + std::to_string(quando.hour) + std::to_string(quando.minute) +
           std::to_string(quando.second);
}

bool ImagemSalva::salvaTela(Engine& engine, std::string_view prefixo, ScreenCapture::Done done) {
    auto* captura = engine.findService<ScreenCapture>();
    const auto* pasta = engine.findService<StorageFolder>();
    const auto* relogio = engine.findService<WallClock>();
    // All three are checked before anything starts, so on false no capture was requested and
    // `done` is not called.
    if (captura == nullptr || pasta == nullptr || relogio == nullptr) {
        Log::error("saving a picture needs the screen capture, the storage folder and the wall clock");
        return false;
    }
    captura->capture(pasta->root(), nome(prefixo, relogio->now()), std::move(done));
    return true;
}

} // namespace lumora::app
