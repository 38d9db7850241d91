#include "engine/tracking/Vision.h"

#include "engine/core/RuntimeModule.h"

#include <stdexcept>

namespace lumora {
namespace {
Vision* loadModule() {
    using Entry = Vision* (*)();
    auto entry = reinterpret_cast<Entry>(
        runtimeModuleEntry("liblumora_vision.so", "lumora_vision", "tracking module"));
    return entry != nullptr ? entry() : nullptr;
}
} // namespace

Vision& vision() {
    static Vision* const module = loadModule();
    if (module == nullptr) {
        throw std::runtime_error("the tracking module (liblumora_vision.so) cannot be loaded");
    }
    return *module;
}

} // namespace lumora
