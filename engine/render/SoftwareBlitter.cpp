#include "engine/render/SoftwareBlitter.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lumora {
namespace {

// x / 255 rounded, exact for 0 <= x <= 255 * 255.
constexpr std::uint32_t div255(std::uint32_t x) {
    return (x + 1 + (x >> 8U)) >> 8U;
}

std::uint32_t blendPixel(std::uint32_t s, std::uint32_t d, ColorBytes tint, bool tinted) {
    std::uint32_t b = s & 0xFFU;
    std::uint32_t g = (s >> 8U) & 0xFFU;
    std::uint32_t r = (s >> 16U) & 0xFFU;
    std::uint32_t a = s >> 24U;
    if (tinted) {
        b = div255(b * tint.b);
        g = div255(g * tint.g);
        r = div255(r * tint.r);
        a = div255(a * tint.a);
    }
    if (a == 0) {
        return d;
    }
    const std::uint32_t ia = 255 - a;
    const std::uint32_t outB = div255(b * a + (d & 0xFFU) * ia);
    const std::uint32_t outG = div255(g * a + ((d >> 8U) & 0xFFU) * ia);
    const std::uint32_t outR = div255(r * a + ((d >> 16U) & 0xFFU) * ia);
    const std::uint32_t outA = div255(255 * a + (d >> 24U) * ia);
    return outB | (outG << 8U) | (outR << 16U) | (outA << 24U);
}

#if defined(__SSE2__)
__m128i div255(__m128i x) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

// Two pixels widened to 16-bit lanes (b, g, r, a, b, g, r, a), the same arithmetic as blendPixel.
__m128i blendTwo(__m128i s, __m128i d, __m128i tint, bool tinted) {
    if (tinted) {
        s = div255(_mm_mullo_epi16(s, tint));
    }
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), a);
    // The source's alpha lane counts as 255 so the result's alpha is a + dst alpha * (1 - a).
    s = _mm_or_si128(s, _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0));
    return div255(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, ia)));
}

void blendRow(const std::uint32_t* source, std::uint32_t* target, int width, ColorBytes tint, bool tinted) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000U));
    const __m128i tintLanes = _mm_set_epi16(tint.a, tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b);
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x));
        const __m128i alpha = _mm_and_si128(s, alphaMask);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) {
            continue; // four transparent pixels
        }
        if (!tinted && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaMask)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(target + x), s);
            continue;
        }
        auto* out = reinterpret_cast<__m128i*>(target + x);
        const __m128i d = _mm_loadu_si128(out);
        const __m128i low =
            blendTwo(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), tintLanes, tinted);
        const __m128i high =
            blendTwo(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), tintLanes, tinted);
        _mm_storeu_si128(out, _mm_packus_epi16(low, high));
    }
    for (; x < width; ++x) {
        target[x] = blendPixel(source[x], target[x], tint, tinted);
    }
}
#else
void blendRow(const std::uint32_t* source, std::uint32_t* target, int width, ColorBytes tint, bool tinted) {
    for (int x = 0; x < width; ++x) {
        target[x] = blendPixel(source[x], target[x], tint, tinted);
    }
}
#endif

} // namespace

void SoftwareBlitter::blend(const std::uint32_t* source, int sourcePitch, std::uint32_t* target,
                            int targetPitch, int width, int height, ColorBytes tint, bool sourceOpaque) {
    if (width <= 0 || height <= 0 || tint.a == 0) {
        return;
    }
    const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255;
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* from = source + static_cast<std::ptrdiff_t>(y) * sourcePitch;
        std::uint32_t* to = target + static_cast<std::ptrdiff_t>(y) * targetPitch;
        if (sourceOpaque && !tinted) {
            std::memcpy(to, from, static_cast<std::size_t>(width) * sizeof(std::uint32_t));
        } else {
            blendRow(from, to, width, tint, tinted);
        }
    }
}

} // namespace lumora
