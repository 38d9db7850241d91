// The settings file (web service host and port, probe address, CA bundle) through its reader.
#include "app/webservice/WebServiceSettings.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const auto settings = lumora::app::WebServiceSettings::parse(
            std::string_view(reinterpret_cast<const char*>(data), size), "/nonexistent/settings.json");
        static_cast<void>(settings.endpoint());
    } catch (const std::runtime_error&) {
        // Refused with the file and the entry: what the reader must do.
    }
    return 0;
}
