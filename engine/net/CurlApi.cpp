#include "engine/net/CurlApi.h"

#include "engine/core/RuntimeModule.h"

#include <stdexcept>

namespace lumora {
namespace {
const CurlApi* loadModule() {
    using Entry = const CurlApi* (*)();
    auto entry =
        reinterpret_cast<Entry>(runtimeModuleEntry("liblumora_curl.so", "lumora_curl", "network module"));
    return entry != nullptr ? entry() : nullptr;
}
} // namespace

const CurlApi& curl() {
    static const CurlApi* const api = loadModule();
    if (api == nullptr) {
        throw std::runtime_error("the network module (liblumora_curl.so) cannot be loaded");
    }
    return *api;
}

} // namespace lumora
