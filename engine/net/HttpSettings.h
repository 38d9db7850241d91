#pragma once

#include <cstddef>
#include <string>

namespace lumora {

struct HttpSettings {
    std::string caBundlePath;   // PEM file of trusted CAs; empty = the system's CAs
    double timeoutSeconds = 20; // for a whole request, connecting included
    std::string userAgent;      // empty = no User-Agent header
    // A longer answer is a network error: no answer this app reads comes near it, and a hostile
    // or broken server must not fill the memory.
    std::size_t maxBodyBytes = std::size_t{1} << 20;
};

} // namespace lumora
