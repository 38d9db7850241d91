#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumora::school {

inline constexpr std::string_view labelMarker = "\"Label1\">";

// The client's reading of an answer: the text between the first marker and the next "<".
inline std::optional<std::string> labelOf(const std::string& body) {
    const auto found = body.find(labelMarker);
    if (found == std::string::npos) {
        return std::nullopt;
    }
    const auto start = found + labelMarker.size();
    return body.substr(start, body.find('<', start) - start);
}

} // namespace lumora::school
