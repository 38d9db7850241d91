#pragma once

#include <string>
#include <string_view>

namespace lumora::school {

// One log line per request. Passwords travel in the query, so the value of every `senha`
// parameter is replaced before a target is written anywhere.
class RequestLog {
public:
    RequestLog() = delete;

    // "2024-05-01T12:00:00Z 127.0.0.1 GET /path?comando=login&usuario=ana&senha=*** 200"
    static std::string line(std::string_view remoteAddress, std::string_view method, std::string_view target,
                            int status);
    // The target with the value of each parameter whose decoded name is "senha" set to "***";
    // everything else kept byte for byte.
    static std::string masked(std::string_view target);
};

} // namespace lumora::school
