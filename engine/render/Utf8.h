#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumora {

// UTF-8 to code points and back. Broken bytes (stray continuation bytes, truncated or overlong
// sequences, surrogates, values past U+10FFFF) each read as U+FFFD so outside text never
// derails the layout.
std::vector<char32_t> decodeUtf8(std::string_view text);
void appendUtf8(std::string& out, char32_t codePoint);
std::string encodeUtf8(const std::vector<char32_t>& codePoints);

} // namespace lumora
