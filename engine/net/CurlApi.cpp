/*
 * Loads the network module once and shares its function table; a null result is kept too, so later
 * calls throw without reloading.
 */
#include "engine/net/CurlApi.h"

#include "engine/core/RuntimeModule.h"

#include <stdexcept>

namespace lumora {

const CurlApi& curl() {
    static const CurlApi* const api =
        loadRuntimeModule<const CurlApi>("liblumora_curl.so", "lumora_curl", "network module");
    if (api == nullptr) {
        throw std::runtime_error("the network module (liblumora_curl.so) cannot be loaded");
    }
    return *api;
}

} // namespace lumora
