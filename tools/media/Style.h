#pragma once

#include "tools/media/Rgba.h"

#include <array>
#include <cstdint>

namespace lumora::media {

// The one friendly look shared by every picture the builder draws.
namespace style {

inline constexpr Rgba kInk{45, 58, 90, 255};
inline constexpr Rgba kWhite{255, 255, 255, 255};
inline constexpr Rgba kShadow{30, 40, 70, 90};
inline constexpr Rgba kSky{110, 198, 255, 255};
inline constexpr Rgba kSkyLight{204, 236, 255, 255};
inline constexpr Rgba kSun{255, 213, 79, 255};
inline constexpr Rgba kCoral{255, 138, 128, 255};
inline constexpr Rgba kMint{126, 224, 181, 255};
inline constexpr Rgba kGrass{124, 200, 96, 255};
inline constexpr Rgba kLilac{179, 157, 219, 255};
inline constexpr Rgba kOrange{255, 183, 77, 255};
inline constexpr Rgba kPink{244, 143, 177, 255};
inline constexpr Rgba kBlue{79, 148, 240, 255};
inline constexpr Rgba kWood{214, 160, 105, 255};

inline constexpr std::array<Rgba, 8> kCheerful = {kCoral, kSun, kMint, kSky, kLilac, kOrange, kPink, kGrass};

// A darker shade for rims and pressed faces.
constexpr Rgba darker(Rgba c, double f = 0.72) {
    return {static_cast<std::uint8_t>(c.r * f), static_cast<std::uint8_t>(c.g * f), static_cast<std::uint8_t>(c.b * f),
            c.a};
}

// A lighter tint for highlights and soft backgrounds.
constexpr Rgba lighter(Rgba c, double f = 0.5) {
    return {static_cast<std::uint8_t>(c.r + (255 - c.r) * f), static_cast<std::uint8_t>(c.g + (255 - c.g) * f),
            static_cast<std::uint8_t>(c.b + (255 - c.b) * f), c.a};
}

} // namespace style

} // namespace lumora::media
