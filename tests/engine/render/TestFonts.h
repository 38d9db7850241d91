#pragma once

// System fonts the render tests measure against (installed by tools/setup.sh).
namespace lumora::testfonts {

inline constexpr const char* comicNeue = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf";
inline constexpr const char* dejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

} // namespace lumora::testfonts
