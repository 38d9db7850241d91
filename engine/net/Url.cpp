/*
 * Builds URL query strings: buildQuery joins the pairs and runs each name and value through
 * percentEncode, so separators inside them cannot split a pair.
 */
#include "engine/net/Url.h"

namespace lumora {

namespace {

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

} // namespace

std::string percentEncode(std::string_view text) {
    static constexpr std::string_view hex = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char byte : text) {
        // char may be signed; without this, bytes from 0x80 up would give a negative table index.
        const auto c = static_cast<unsigned char>(byte);
        if (isUnreserved(c)) {
            encoded += byte;
        } else {
            encoded += '%';
            // High half first: 0xC3 becomes "%C3".
            encoded += hex[c >> 4];
            encoded += hex[c & 0x0F];
        }
    }
    return encoded;
}

std::string buildQuery(const std::vector<std::pair<std::string, std::string>>& parameters) {
    std::string query;
    for (const auto& [name, value] : parameters) {
        // The '=' makes the query non-empty after the first pair, even for an empty name.
        if (!query.empty()) {
            query += '&';
        }
        query += percentEncode(name);
        query += '=';
        query += percentEncode(value);
    }
    return query;
}

} // namespace lumora
