#pragma once

#include <string>

namespace lumora {

struct HttpSettings {
    std::string caBundlePath;   // PEM file of trusted CAs; empty = the system's CAs
    double timeoutSeconds = 20; // for a whole request, connecting included
    std::string userAgent;      // empty = no User-Agent header
};

} // namespace lumora
