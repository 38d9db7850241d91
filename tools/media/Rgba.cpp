/*
 * Parses hex colours and blends two colours channel by channel.
 */
#include "tools/media/Rgba.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace lumora::media {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::uint8_t mixChannel(std::uint8_t from, std::uint8_t to, double t) {
    // The difference is taken as int, so it may be negative: 200 towards 100 by 0.25 gives 175. A
    // t outside [0, 1] could leave the 0 to 255 range and wrap in the cast.
    return static_cast<std::uint8_t>(std::lround(from + (to - from) * t));
}

} // namespace

Rgba Rgba::fromHex(const char* hex) {
    const std::string text = hex == nullptr ? "" : hex;
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        throw std::invalid_argument("colour must be #RRGGBB or #RRGGBBAA: '" + text + "'");
    std::uint8_t channels[4] = {0, 0, 0, 255};
    // i runs 1, 3, 5 and, with alpha, 7, so i / 2 gives channels 0 to 3. "#FF8000" becomes 255,
    // 128, 0 and keeps alpha 255.
    for (std::size_t i = 1; i + 1 < text.size(); i += 2) {
        const int high = hexDigit(text[i]);
        const int low = hexDigit(text[i + 1]);
        if (high < 0 || low < 0) throw std::invalid_argument("bad hex digit in colour '" + text + "'");
        channels[i / 2] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

Rgba Rgba::mix(Rgba other, double t) const {
    return {mixChannel(r, other.r, t), mixChannel(g, other.g, t), mixChannel(b, other.b, t),
            mixChannel(a, other.a, t)};
}

} // namespace lumora::media
