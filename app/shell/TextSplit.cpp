/*
 * One left-to-right pass copies each piece out, so the result outlives the viewed text.
 */
#include "app/shell/TextSplit.h"

namespace lumora::app {

std::vector<std::string> TextSplit::split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
        pieces.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
    // When start equals the size, this is an empty piece, not an error.
    pieces.emplace_back(text.substr(start));
    return pieces;
}

} // namespace lumora::app
