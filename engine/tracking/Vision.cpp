/*
 * Loads the tracking module once and keeps the result: a null is kept too, so later calls throw
 * again without another load.
 */
#include "engine/tracking/Vision.h"

#include "engine/core/RuntimeModule.h"

#include <stdexcept>

namespace lumora {

Vision& vision() {
    static Vision* const module =
        loadRuntimeModule<Vision>("liblumora_vision.so", "lumora_vision", "tracking module");
    if (module == nullptr) {
        throw std::runtime_error("the tracking module (liblumora_vision.so) cannot be loaded");
    }
    return *module;
}

} // namespace lumora
