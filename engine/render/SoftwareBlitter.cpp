#include "engine/render/SoftwareBlitter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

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

// x / 255 cut down, exact for 0 <= x <= 255 * 255.
constexpr std::uint32_t cut255(std::uint32_t x) {
    return (x * 0x8081U) >> 23U;
}

// The colour already weighed by its alpha (alpha itself in the top byte) and what is left of the target.
struct FillTerms {
    std::uint32_t b;
    std::uint32_t g;
    std::uint32_t r;
    std::uint32_t a;
    std::uint32_t keep; // 255 - alpha
};

std::uint32_t fillPixel(std::uint32_t d, const FillTerms& t) {
    const std::uint32_t b = cut255((d & 0xFFU) * t.keep) + t.b;
    const std::uint32_t g = cut255(((d >> 8U) & 0xFFU) * t.keep) + t.g;
    const std::uint32_t r = cut255(((d >> 16U) & 0xFFU) * t.keep) + t.r;
    const std::uint32_t a = cut255((d >> 24U) * t.keep) + t.a;
    return b | (g << 8U) | (r << 16U) | (a << 24U);
}

#if defined(__SSE2__)
void fillRow(std::uint32_t* row, int width, const FillTerms& t) {
    const __m128i zero = _mm_setzero_si128();
    const auto lane = [](std::uint32_t v) { return static_cast<short>(v); };
    const __m128i add = _mm_set_epi16(lane(t.a), lane(t.r), lane(t.g), lane(t.b), lane(t.a), lane(t.r), lane(t.g),
                                      lane(t.b));
    const __m128i keep = _mm_set1_epi16(lane(t.keep));
    const __m128i magic = _mm_set1_epi16(static_cast<short>(0x8081));
    const auto blendTwo = [&](__m128i d) {
        const __m128i kept = _mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(d, keep), magic), 7);
        return _mm_add_epi16(kept, add);
    };
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        auto* at = reinterpret_cast<__m128i*>(row + x);
        const __m128i d = _mm_loadu_si128(at);
        _mm_storeu_si128(at, _mm_packus_epi16(blendTwo(_mm_unpacklo_epi8(d, zero)),
                                              blendTwo(_mm_unpackhi_epi8(d, zero))));
    }
    for (; x < width; ++x) {
        row[x] = fillPixel(row[x], t);
    }
}
#else
void fillRow(std::uint32_t* row, int width, const FillTerms& t) {
    for (int x = 0; x < width; ++x) {
        row[x] = fillPixel(row[x], t);
    }
}
#endif

// The source pixels (and their weights) one target pixel reads along one axis.
struct Taps {
    std::vector<int> first; // per target pixel: its first entry in index/weight
    std::vector<int> index; // source pixel
    std::vector<float> weight;
};

Taps tapsFor(int sourceSize, int targetSize) {
    Taps taps;
    const double step = static_cast<double>(sourceSize) / targetSize;
    for (int t = 0; t < targetSize; ++t) {
        taps.first.push_back(static_cast<int>(taps.index.size()));
        if (step > 1) {
            // Shrinking: the exact share of each source pixel under the target pixel.
            const double from = t * step;
            const double to = (t + 1) * step;
            for (int i = static_cast<int>(from); i < std::min(sourceSize, static_cast<int>(std::ceil(to)));
                 ++i) {
                const double covered = std::min(to, i + 1.0) - std::max(from, static_cast<double>(i));
                if (covered > 0) {
                    taps.index.push_back(i);
                    taps.weight.push_back(static_cast<float>(covered / step));
                }
            }
        } else {
            const double centre = std::clamp((t + 0.5) * step - 0.5, 0.0, sourceSize - 1.0);
            const int low = static_cast<int>(centre);
            const auto fraction = static_cast<float>(centre - low);
            taps.index.push_back(low);
            taps.weight.push_back(1 - fraction);
            taps.index.push_back(std::min(low + 1, sourceSize - 1));
            taps.weight.push_back(fraction);
        }
    }
    taps.first.push_back(static_cast<int>(taps.index.size()));
    return taps;
}

} // namespace

void SoftwareBlitter::resample(const std::uint32_t* source, int sourcePitch, int sourceWidth,
                               int sourceHeight, std::uint32_t* target, int targetWidth, int targetHeight) {
    if (sourceWidth <= 0 || sourceHeight <= 0 || targetWidth <= 0 || targetHeight <= 0) {
        return;
    }
    const Taps across = tapsFor(sourceWidth, targetWidth);
    const Taps down = tapsFor(sourceHeight, targetHeight);
    for (int y = 0; y < targetHeight; ++y) {
        for (int x = 0; x < targetWidth; ++x) {
            float a = 0;
            float r = 0;
            float g = 0;
            float b = 0;
            for (int j = down.first[static_cast<std::size_t>(y)];
                 j < down.first[static_cast<std::size_t>(y) + 1]; ++j) {
                const std::uint32_t* row =
                    source +
                    static_cast<std::ptrdiff_t>(down.index[static_cast<std::size_t>(j)]) * sourcePitch;
                const float wy = down.weight[static_cast<std::size_t>(j)];
                for (int i = across.first[static_cast<std::size_t>(x)];
                     i < across.first[static_cast<std::size_t>(x) + 1]; ++i) {
                    const std::uint32_t p = row[across.index[static_cast<std::size_t>(i)]];
                    const float w =
                        wy * across.weight[static_cast<std::size_t>(i)] * static_cast<float>(p >> 24U);
                    a += w;
                    r += w * static_cast<float>((p >> 16U) & 0xFFU);
                    g += w * static_cast<float>((p >> 8U) & 0xFFU);
                    b += w * static_cast<float>(p & 0xFFU);
                }
            }
            const auto channel = [a](float sum) {
                return a > 0 ? static_cast<std::uint32_t>(std::clamp(std::lround(sum / a), 0L, 255L)) : 0U;
            };
            const auto alpha = static_cast<std::uint32_t>(std::clamp(std::lround(a), 0L, 255L));
            target[static_cast<std::ptrdiff_t>(y) * targetWidth + x] =
                (alpha << 24U) | (channel(r) << 16U) | (channel(g) << 8U) | channel(b);
        }
    }
}

void SoftwareBlitter::fillBlend(std::uint32_t* target, int targetPitch, int width, int height, ColorBytes color) {
    if (width <= 0 || height <= 0 || color.a == 0) {
        return;
    }
    const FillTerms terms{cut255(std::uint32_t{color.b} * color.a), cut255(std::uint32_t{color.g} * color.a),
                          cut255(std::uint32_t{color.r} * color.a), color.a, 255U - color.a};
    for (int y = 0; y < height; ++y) {
        fillRow(target + static_cast<std::ptrdiff_t>(y) * targetPitch, width, terms);
    }
}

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
