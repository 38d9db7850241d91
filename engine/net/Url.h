#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumora {

// Percent-encodes every byte except the RFC 3986 unreserved characters (A-Z a-z 0-9 - . _ ~);
// a space becomes %20 and each byte of a UTF-8 character is encoded on its own.
std::string percentEncode(std::string_view text);

// "name=value&name=value" in the given order, names and values percent-encoded; no leading '?'.
std::string buildQuery(const std::vector<std::pair<std::string, std::string>>& parameters);

} // namespace lumora
