#pragma once

#include <map>
#include <string>
#include <string_view>

namespace lumora::school {

// One log line per request, written from the parameters as the server parsed them, never from
// the raw query: a password must not reach the log however the request spells it ("senh%u0061",
// "senha%00", ";" between parameters ...). Only the values of the parameters the service reads
// in the open are shown, and only when the raw query reads plainly as those parameters; every
// other value is "***", and so is any value that holds the word "senha".
class RequestLog {
public:
    RequestLog() = delete;
    using Parameters = std::multimap<std::string, std::string>;

    // "2024-05-01T12:00:00Z 127.0.0.1 GET /path?comando=login&senha=***&usuario=ana 200"
    // `target` is the request's path and raw query; `parameters` what the server parsed from it.
    static std::string line(std::string_view remoteAddress, std::string_view method, std::string_view target,
                            const Parameters& parameters, int status);
    // "comando=login&senha=***&usuario=ana": names and values percent-encoded, secrets masked.
    static std::string shown(const Parameters& parameters, std::string_view rawQuery);
};

} // namespace lumora::school
