/*
 * Blends, fills and resamples 32-bit pixels with alpha in the top byte, straight in memory the
 * caller provides; nothing is kept between calls. Blending takes a whole row at a time for upright
 * pictures, or maps each target pixel back to a source pixel for a parallelogram, and both end in
 * the same per-pixel arithmetic. Resampling first works out which source pixels each target row
 * and column reads and with what weight, groups the columns to suit the vector width, then sums
 * and finishes one group after another. The vector paths repeat the scalar arithmetic, so a row's
 * leftover pixels match their neighbours. Pitches are counted in pixels, not bytes.
 */
#include "engine/render/SoftwareBlitter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace lumora {
namespace {

// x / 255 rounded, exact for 0 <= x <= 255 * 255.
constexpr std::uint32_t div255(std::uint32_t x) {
    return (x + 1 + (x >> 8U)) >> 8U;
}

// Lays s over d, with the tint multiplied into s first. Half-transparent red 0x80FF0000 over
// opaque black 0xFF000000: red is 255 * 128 = 32640, which div255 makes 128, and alpha is (255 *
// 128 + 255 * 127) / 255 = 255, giving 0xFF800000.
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
    // Tested after the tint, which can bring alpha to 0 as well. The formula below would also give
    // d back here, so this only saves work.
    if (a == 0) {
        return d;
    }
    // a and ia add up to 255, so each sum below is at most 255 * 255, the top of the range div255
    // accepts.
    const std::uint32_t ia = 255 - a;
    const std::uint32_t outB = div255(b * a + (d & 0xFFU) * ia);
    const std::uint32_t outG = div255(g * a + ((d >> 8U) & 0xFFU) * ia);
    const std::uint32_t outR = div255(r * a + ((d >> 16U) & 0xFFU) * ia);
    const std::uint32_t outA = div255(255 * a + (d >> 24U) * ia);
    return outB | (outG << 8U) | (outR << 16U) | (outA << 24U);
}

#if defined(__SSE2__)
// The largest input, 65025, grows to 65025 + 1 + 254 = 65280 before the last shift, so an unsigned
// 16-bit lane holds every step.
__m128i div255(__m128i x) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

// Two pixels widened to 16-bit lanes (b, g, r, a, b, g, r, a), the same arithmetic as blendPixel.
__m128i blendTwo(__m128i s, __m128i d, __m128i tint, bool tinted) {
    if (tinted) {
        s = div255(_mm_mullo_epi16(s, tint));
    }
    // Copies lane 3 of each half, the alpha, over that pixel's four lanes. This has to come after
    // the tint, which changes alpha, and before the alpha lane is overwritten below.
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), a);
    // The source's alpha lane counts as 255 so the result's alpha is a + dst alpha * (1 - a).
    s = _mm_or_si128(s, _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0));
    return div255(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, ia)));
}

// Goes four pixels at a time, with shortcuts for groups that are wholly transparent or wholly
// opaque, and leaves the last zero to three pixels to blendPixel. Loads and stores are the
// unaligned kind because a row may start at any pixel.
void blendRow(const std::uint32_t* source, std::uint32_t* target, int width, ColorBytes tint, bool tinted) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000U));
    // _mm_set_epi16 takes the highest lane first, so blue ends up in lane 0, matching the order
    // the widened pixels have.
    const __m128i tintLanes = _mm_set_epi16(tint.a, tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b);
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x));
        const __m128i alpha = _mm_and_si128(s, alphaMask);
        // Holds under a tint too, since a zero alpha stays zero when multiplied.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) {
            continue; // four transparent pixels
        }
        // Alpha 255 leaves nothing of the target, so a plain copy equals the blend. With a tint
        // the colours still have to be multiplied and alpha may drop, so the shortcut is barred.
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

// The pixels [first, last) of a row whose centres x + 0.5 give a + perX * x in [0, 1).
void narrowSpan(double a, double perX, int& first, int& last) {
    // The value is the same along the whole row, so the row is either kept as it is or emptied.
    // This also keeps the divisions below away from zero.
    if (perX == 0) {
        if (a < 0 || a >= 1) {
            last = first;
        }
        return;
    }
    // Solves for the centre positions where the value reaches 0 and 1. With a = -0.25 and perX =
    // 0.125 these are 2 and 10, so the span becomes [2, 10): the centre of pixel 2 gives 0.0625
    // and that of pixel 9 gives 0.9375.
    double from = -a / perX;
    double to = (1 - a) / perX;
    // A falling value reaches 1 before it reaches 0, so the two ends trade places.
    if (perX < 0) {
        std::swap(from, to);
    }
    // Only ever tightens the span passed in, so calls for several conditions can follow one
    // another. The result may have last below first, which callers must take as empty.
    first = std::max(first, static_cast<int>(std::ceil(from - 0.5)));
    last = std::min(last, static_cast<int>(std::ceil(to - 0.5)));
}

// x / 255 cut down, exact for 0 <= x <= 255 * 255.
constexpr std::uint32_t cut255(std::uint32_t x) {
    // Multiplies by 32897 / 2^23, a hair above 1 / 255: 254 gives 0 and 255 gives 1. The largest
    // product, 65025 * 32897, still fits in 32 unsigned bits.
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

// Both parts of each channel are cut down, never up, and their weights add up to 255, so a sum
// cannot pass 255 and carry into the next channel's byte.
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
    const __m128i add =
        _mm_set_epi16(lane(t.a), lane(t.r), lane(t.g), lane(t.b), lane(t.a), lane(t.r), lane(t.g), lane(t.b));
    const __m128i keep = _mm_set1_epi16(lane(t.keep));
    // As a short this constant is negative, but _mm_mulhi_epu16 reads the bits as unsigned. Taking
    // the high 16 bits and shifting by 7 more makes the same shift by 23 as cut255, so vector and
    // leftover pixels agree.
    const __m128i magic = _mm_set1_epi16(static_cast<short>(0x8081));
    const auto blendTwo = [&](__m128i d) {
        const __m128i kept = _mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(d, keep), magic), 7);
        return _mm_add_epi16(kept, add);
    };
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        auto* at = reinterpret_cast<__m128i*>(row + x);
        const __m128i d = _mm_loadu_si128(at);
        _mm_storeu_si128(
            at, _mm_packus_epi16(blendTwo(_mm_unpacklo_epi8(d, zero)), blendTwo(_mm_unpackhi_epi8(d, zero))));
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
    // Holds one entry more than there are target pixels: the taps of pixel t run from first[t] up
    // to, not including, first[t + 1].
    std::vector<int> first; // per target pixel: its first entry in index/weight
    std::vector<int> index; // source pixel
    std::vector<float> weight;
};

// Both sizes must be above zero. The weights of one target pixel add up to 1, apart from float
// rounding, so a plain area keeps its colour.
Taps tapsFor(int sourceSize, int targetSize) {
    Taps taps;
    const double step = static_cast<double>(sourceSize) / targetSize;
    for (int t = 0; t < targetSize; ++t) {
        taps.first.push_back(static_cast<int>(taps.index.size()));
        if (step > 1) {
            // Shrinking: the exact share of each source pixel under the target pixel.
            const double from = t * step;
            const double to = (t + 1) * step;
            // The limit to sourceSize keeps the index inside the row should rounding push the last
            // end slightly past it.
            for (int i = static_cast<int>(from); i < std::min(sourceSize, static_cast<int>(std::ceil(to)));
                 ++i) {
                const double covered = std::min(to, i + 1.0) - std::max(from, static_cast<double>(i));
                if (covered > 0) {
                    taps.index.push_back(i);
                    taps.weight.push_back(static_cast<float>(covered / step));
                }
            }
        } else {
            // Enlarging, or the same size: mixes the two source pixels around the target pixel's
            // centre. From 2 pixels to 4, target pixel 1 lands at 1.5 * 0.5 - 0.5 = 0.25 and takes
            // 0.75 of pixel 0 and 0.25 of pixel 1. The clamp makes the outermost pixels repeat the
            // edge.
            const double centre = std::clamp((t + 0.5) * step - 0.5, 0.0, sourceSize - 1.0);
            const int low = static_cast<int>(centre);
            const auto fraction = static_cast<float>(centre - low);
            taps.index.push_back(low);
            taps.weight.push_back(1 - fraction);
            // At the last source pixel there is no right neighbour, so the pixel itself is named
            // again, with a fraction of 0.
            taps.index.push_back(std::min(low + 1, sourceSize - 1));
            taps.weight.push_back(fraction);
        }
    }
    // Closes the last pixel's range, so that first[t + 1] exists for every target pixel.
    taps.first.push_back(static_cast<int>(taps.index.size()));
    return taps;
}

// Target pixels resampled side by side.
constexpr int lanes = 4;

// The taps of `side` neighbouring target pixels side by side, each padded with weightless taps to
// the longest of them: lane k of entry e is a tap of target pixel side * group + k.
struct TapGroups {
    // Counted in entries, not in ints: entry e starts at e * side in index and weight. One extra
    // value at the end closes the last group.
    std::vector<std::size_t> first; // per group, its first entry
    std::vector<int> index;         // lanes per entry
    std::vector<float> weight;      // lanes per entry
};

// `side` must be the lane count of the code that will read the groups. With 6 target pixels and
// side 4 there are two groups, and the last two lanes of the second belong to no pixel.
TapGroups groupTaps(const Taps& taps, int targetSize, int side) {
    TapGroups groups;
    const auto count = [&taps](int t) {
        return taps.first[static_cast<std::size_t>(t) + 1] - taps.first[static_cast<std::size_t>(t)];
    };
    for (int start = 0; start < targetSize; start += side) {
        groups.first.push_back(groups.index.size() / side);
        int longest = 0;
        for (int t = start; t < std::min(start + side, targetSize); ++t) {
            longest = std::max(longest, count(t));
        }
        for (int e = 0; e < longest; ++e) {
            for (int t = start; t < start + side; ++t) {
                // The order of the tests matters: count(t) for a t past the last pixel would read
                // beyond the end of taps.first.
                const bool real = t < targetSize && e < count(t);
                const auto at =
                    real ? static_cast<std::size_t>(taps.first[static_cast<std::size_t>(t)] + e) : 0;
                // A weightless tap adds exactly nothing to the sums, wherever it reads.
                groups.index.push_back(real ? taps.index[at] : 0);
                groups.weight.push_back(real ? taps.weight[at] : 0.0F);
            }
        }
    }
    groups.first.push_back(groups.index.size() / side);
    return groups;
}

// The alpha-weighted sums of one group of target pixels. Each lane adds its taps in their
// order, exactly as a pixel on its own would, so the result does not depend on the grouping.
#if defined(__SSE2__)
class Sums {
public:
    Sums() = default;
    // Takes over sums made elsewhere, so that resampleWide can finish its eight lanes as two
    // halves with this class.
    Sums(__m128 a, __m128 r, __m128 g, __m128 b) : a_(a), r_(r), g_(g), b_(b) {}

    void add(const std::uint32_t* row, float rowWeight, const TapGroups& taps, std::size_t group) {
        const __m128 wy = _mm_set1_ps(rowWeight);
        const __m128i mask = _mm_set1_epi32(0xFF);
        for (std::size_t e = taps.first[group]; e < taps.first[group + 1]; ++e) {
            const int* at = &taps.index[e * lanes];
            const __m128i p = _mm_set_epi32(static_cast<int>(row[at[3]]), static_cast<int>(row[at[2]]),
                                            static_cast<int>(row[at[1]]), static_cast<int>(row[at[0]]));
            // The weight includes the pixel's own alpha, so the hidden colour of transparent
            // pixels does not bleed into their neighbours. The order of the multiplications
            // affects the float rounding and has to stay the same in every version of this loop.
            const __m128 w = _mm_mul_ps(_mm_mul_ps(wy, _mm_loadu_ps(&taps.weight[e * lanes])),
                                        _mm_cvtepi32_ps(_mm_srli_epi32(p, 24)));
            a_ = _mm_add_ps(a_, w);
            r_ = _mm_add_ps(r_, _mm_mul_ps(w, _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(p, 16), mask))));
            g_ = _mm_add_ps(g_, _mm_mul_ps(w, _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(p, 8), mask))));
            b_ = _mm_add_ps(b_, _mm_mul_ps(w, _mm_cvtepi32_ps(_mm_and_si128(p, mask))));
        }
    }
    // Per lane: colour = sum / alpha sum and alpha = alpha sum, each rounded half away from
    // zero (a half added in double, then cut) and clamped to 0..255; no colour without alpha.
    void finish(std::uint32_t* row, int start, int width) const {
        // Lanes without any alpha divide 0 by 0 below; this mask turns their colour to 0.
        const __m128i weighed = _mm_castps_si128(_mm_cmpgt_ps(a_, _mm_setzero_ps()));
        const __m128i alpha = bytes(rounded(a_));
        const __m128i red = bytes(_mm_and_si128(rounded(_mm_div_ps(r_, a_)), weighed));
        const __m128i green = bytes(_mm_and_si128(rounded(_mm_div_ps(g_, a_)), weighed));
        const __m128i blue = bytes(_mm_and_si128(rounded(_mm_div_ps(b_, a_)), weighed));
        // Interleaves the bytes to blue, green, red, alpha for each pixel, which read as a
        // little-endian word puts alpha in the top byte.
        const __m128i pixels =
            _mm_unpacklo_epi16(_mm_unpacklo_epi8(blue, green), _mm_unpacklo_epi8(red, alpha));
        // Happens for the upper half of a wide group: with a width of 10 the last group starts at
        // 8, and its upper four lanes would start at 12.
        if (start >= width) {
            return;
        }
        if (start + lanes <= width) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + start), pixels);
            return;
        }
        // The last group may stick out past the row. Going through a local array keeps the extra
        // lanes from being written into the next row or past the end of the target.
        alignas(16) std::uint32_t out[lanes];
        _mm_store_si128(reinterpret_cast<__m128i*>(out), pixels);
        std::copy_n(out, width - start, row + start);
    }

private:
    // Each lane rounded half away from zero; what lies below zero ends at or below zero.
    static __m128i rounded(__m128 x) {
        // In float the sum itself could round up: 0.49999997 + 0.5 becomes 1. In double it stays
        // below 1 and is cut to 0. A double register holds two lanes, hence the two halves.
        const __m128d half = _mm_set1_pd(0.5);
        const __m128i low = _mm_cvttpd_epi32(_mm_add_pd(_mm_cvtps_pd(x), half));
        const __m128i high = _mm_cvttpd_epi32(_mm_add_pd(_mm_cvtps_pd(_mm_movehl_ps(x, x)), half));
        return _mm_unpacklo_epi64(low, high);
    }
    // Each lane clamped to 0..255, in the low four bytes.
    static __m128i bytes(__m128i values) {
        // Both packs saturate, which does the clamping: 300 stays 300 as a signed word and becomes
        // 255 as a byte, while -5 becomes 0.
        const __m128i words = _mm_packs_epi32(values, values);
        return _mm_packus_epi16(words, words);
    }

    // Sum of weight * alpha, one target pixel per lane. The three below hold the same products
    // times a colour channel, so dividing by this one gives the colour back.
    __m128 a_ = _mm_setzero_ps();
    __m128 r_ = _mm_setzero_ps();
    __m128 g_ = _mm_setzero_ps();
    __m128 b_ = _mm_setzero_ps();
};

#if defined(__x86_64__)
#define LUMORA_WIDE_RESAMPLE
// Must stay twice `lanes`, because each wide group is finished as two Sums.
constexpr int wideLanes = 8;

// The same sums eight lanes at a time where the processor has them (no fused multiply-add, so
// every lane's arithmetic stays exactly that of the four-lane code).
__attribute__((target("avx2"))) void resampleWide(const std::uint32_t* source, int sourcePitch,
                                                  const Taps& down, const TapGroups& across,
                                                  std::uint32_t* target, int targetWidth, int targetHeight) {
    const __m256i mask = _mm256_set1_epi32(0xFF);
    for (int y = 0; y < targetHeight; ++y) {
        const auto firstRow = static_cast<std::size_t>(down.first[static_cast<std::size_t>(y)]);
        const auto endRow = static_cast<std::size_t>(down.first[static_cast<std::size_t>(y) + 1]);
        std::uint32_t* out = target + static_cast<std::ptrdiff_t>(y) * targetWidth;
        for (std::size_t group = 0; group + 1 < across.first.size(); ++group) {
            __m256 a = _mm256_setzero_ps();
            __m256 r = _mm256_setzero_ps();
            __m256 g = _mm256_setzero_ps();
            __m256 b = _mm256_setzero_ps();
            for (std::size_t j = firstRow; j < endRow; ++j) {
                const auto* row = reinterpret_cast<const int*>(
                    source + static_cast<std::ptrdiff_t>(down.index[j]) * sourcePitch);
                const __m256 wy = _mm256_set1_ps(down.weight[j]);
                for (std::size_t e = across.first[group]; e < across.first[group + 1]; ++e) {
                    const __m256i at =
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&across.index[e * wideLanes]));
                    // The indices count pixels, so the scale is 4 bytes.
                    const __m256i p = _mm256_i32gather_epi32(row, at, 4);
                    const __m256 w =
                        _mm256_mul_ps(_mm256_mul_ps(wy, _mm256_loadu_ps(&across.weight[e * wideLanes])),
                                      _mm256_cvtepi32_ps(_mm256_srli_epi32(p, 24)));
                    a = _mm256_add_ps(a, w);
                    r = _mm256_add_ps(r, _mm256_mul_ps(w, _mm256_cvtepi32_ps(_mm256_and_si256(
                                                              _mm256_srli_epi32(p, 16), mask))));
                    g = _mm256_add_ps(g, _mm256_mul_ps(w, _mm256_cvtepi32_ps(_mm256_and_si256(
                                                              _mm256_srli_epi32(p, 8), mask))));
                    b = _mm256_add_ps(b, _mm256_mul_ps(w, _mm256_cvtepi32_ps(_mm256_and_si256(p, mask))));
                }
            }
            const int start = static_cast<int>(group) * wideLanes;
            // The lower four lanes are target pixels start to start + 3, the upper four the ones
            // after them.
            Sums(_mm256_castps256_ps128(a), _mm256_castps256_ps128(r), _mm256_castps256_ps128(g),
                 _mm256_castps256_ps128(b))
                .finish(out, start, targetWidth);
            Sums(_mm256_extractf128_ps(a, 1), _mm256_extractf128_ps(r, 1), _mm256_extractf128_ps(g, 1),
                 _mm256_extractf128_ps(b, 1))
                .finish(out, start + lanes, targetWidth);
        }
    }
}
#endif
#else
// std::lround without the library call, the same for every value: half away from zero is
// x + 0.5 cut to a whole number from zero up, and adding a half in double is exact.
long roundSum(float x) {
    return x >= 0 ? static_cast<long>(static_cast<double>(x) + 0.5) : std::lround(x);
}

// Half opaque red and half fully transparent green: a = 127.5 and r = 127.5 * 255, so red comes
// out as 255, green as 0 and alpha as 128. The edge fades without turning dark or greenish.
std::uint32_t weighedPixel(float a, float r, float g, float b) {
    const auto channel = [a](float sum) {
        return a > 0 ? static_cast<std::uint32_t>(std::clamp(roundSum(sum / a), 0L, 255L)) : 0U;
    };
    const auto alpha = static_cast<std::uint32_t>(std::clamp(roundSum(a), 0L, 255L));
    return (alpha << 24U) | (channel(r) << 16U) | (channel(g) << 8U) | channel(b);
}

// Stands in for the vector class with the same add and finish, working through the lanes in a
// loop, so resample needs no second version of its own.
class Sums {
public:
    void add(const std::uint32_t* row, float rowWeight, const TapGroups& taps, std::size_t group) {
        for (std::size_t e = taps.first[group]; e < taps.first[group + 1]; ++e) {
            for (int k = 0; k < lanes; ++k) {
                const std::uint32_t p = row[taps.index[e * lanes + k]];
                const float w = rowWeight * taps.weight[e * lanes + k] * static_cast<float>(p >> 24U);
                a_[k] += w;
                r_[k] += w * static_cast<float>((p >> 16U) & 0xFFU);
                g_[k] += w * static_cast<float>((p >> 8U) & 0xFFU);
                b_[k] += w * static_cast<float>(p & 0xFFU);
            }
        }
    }
    void finish(std::uint32_t* row, int start, int width) const {
        // Stops at the row's end, leaving out the padding lanes of the last group.
        for (int k = 0; k < lanes && start + k < width; ++k) {
            row[start + k] = weighedPixel(a_[k], r_[k], g_[k], b_[k]);
        }
    }

private:
    float a_[lanes] = {};
    float r_[lanes] = {};
    float g_[lanes] = {};
    float b_[lanes] = {};
};
#endif

} // namespace

// Does both axes in one pass: each target pixel sums its column taps over each of its row taps.
// Only the source has a pitch; the target is written as targetWidth pixels per row, packed. A size
// of zero or less leaves the target untouched, and must be caught before tapsFor divides by the
// target size.
void SoftwareBlitter::resample(const std::uint32_t* source, int sourcePitch, int sourceWidth,
                               int sourceHeight, std::uint32_t* target, int targetWidth, int targetHeight) {
    if (sourceWidth <= 0 || sourceHeight <= 0 || targetWidth <= 0 || targetHeight <= 0) {
        return;
    }
    const Taps down = tapsFor(sourceHeight, targetHeight);
#if defined(LUMORA_WIDE_RESAMPLE)
    // Asked at run time, since the build may target processors without these instructions. The
    // columns are grouped eight wide here, to match.
    if (__builtin_cpu_supports("avx2")) {
        resampleWide(source, sourcePitch, down,
                     groupTaps(tapsFor(sourceWidth, targetWidth), targetWidth, wideLanes), target,
                     targetWidth, targetHeight);
        return;
    }
#endif
    const TapGroups across = groupTaps(tapsFor(sourceWidth, targetWidth), targetWidth, lanes);
    for (int y = 0; y < targetHeight; ++y) {
        const auto firstRow = static_cast<std::size_t>(down.first[static_cast<std::size_t>(y)]);
        const auto endRow = static_cast<std::size_t>(down.first[static_cast<std::size_t>(y) + 1]);
        std::uint32_t* out = target + static_cast<std::ptrdiff_t>(y) * targetWidth;
        for (std::size_t group = 0; group + 1 < across.first.size(); ++group) {
            // Fresh sums for each group, as all rows a group needs are added before it is
            // finished.
            Sums sums;
            for (std::size_t j = firstRow; j < endRow; ++j) {
                const std::uint32_t* row = source + static_cast<std::ptrdiff_t>(down.index[j]) * sourcePitch;
                sums.add(row, down.weight[j], across, group);
            }
            sums.finish(out, static_cast<int>(group) * lanes, targetWidth);
        }
    }
}

// Runs over target pixels, not source pixels, so the picture gets no holes when enlarged or
// turned. The map takes a target pixel's centre to s and t, both from 0 to 1 across the picture,
// and the source pixel found there is used without smoothing. The box from left, top up to right,
// bottom must lie inside the target and the source must not be empty; neither is checked here.
void SoftwareBlitter::blendParallelogram(const std::uint32_t* source, int sourcePitch, int sourceWidth,
                                         int sourceHeight, std::uint32_t* target, int targetPitch,
                                         const UnitMap& map, int left, int top, int right, int bottom,
                                         ColorBytes tint) {
    const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255;
    for (int y = top; y < bottom; ++y) {
        const double centreY = y + 0.5;
        const double s = map.s0 + map.sPerY * centreY;
        const double t = map.t0 + map.tPerY * centreY;
        int first = left;
        int last = right;
        // The two calls narrow the same span, leaving the pixels where s and t are both inside the
        // picture.
        narrowSpan(s, map.sPerX, first, last);
        narrowSpan(t, map.tPerX, first, last);
        if (first >= last) {
            continue;
        }
        // Texel coordinates stepped along the row from the first pixel's centre.
        const double du = map.sPerX * sourceWidth;
        const double dv = map.tPerX * sourceHeight;
        double u = (s + map.sPerX * (first + 0.5)) * sourceWidth;
        double v = (t + map.tPerX * (first + 0.5)) * sourceHeight;
        std::uint32_t* row = target + static_cast<std::ptrdiff_t>(y) * targetPitch;
        for (int x = first; x < last; ++x, u += du, v += dv) {
            // Repeated adding gathers rounding errors, so u or v may end slightly outside the
            // picture. In a picture 64 wide, a u of 64.0000001 is brought back to column 63.
            const int column = std::clamp(static_cast<int>(u), 0, sourceWidth - 1);
            const int line = std::clamp(static_cast<int>(v), 0, sourceHeight - 1);
            row[x] = blendPixel(source[static_cast<std::ptrdiff_t>(line) * sourcePitch + column], row[x], tint, tinted);
        }
    }
}

// Works out the colour's share once and then runs it over each row. White at alpha 128 over opaque
// black: the terms are 128 and keep is 127, so each colour channel becomes 128 and alpha 127 + 128
// = 255. At alpha 255 keep is 0 and the colour simply replaces the target.
void SoftwareBlitter::fillBlend(std::uint32_t* target, int targetPitch, int width, int height,
                                ColorBytes color) {
    if (width <= 0 || height <= 0 || color.a == 0) {
        return;
    }
    const FillTerms terms{cut255(std::uint32_t{color.b} * color.a), cut255(std::uint32_t{color.g} * color.a),
                          cut255(std::uint32_t{color.r} * color.a), color.a, 255U - color.a};
    for (int y = 0; y < height; ++y) {
        fillRow(target + static_cast<std::ptrdiff_t>(y) * targetPitch, width, terms);
    }
}

// Source and target parts are the same size; nothing is resized here. sourceOpaque is the caller's
// word that every source alpha is 255: the pixels are not examined, and translucent ones would be
// copied over the target unblended.
void SoftwareBlitter::blend(const std::uint32_t* source, int sourcePitch, std::uint32_t* target,
                            int targetPitch, int width, int height, ColorBytes tint, bool sourceOpaque) {
    if (width <= 0 || height <= 0 || tint.a == 0) {
        return;
    }
    // Multiplying by 255 and dividing again changes nothing, so a full white tint can be left out
    // altogether.
    const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255;
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* from = source + static_cast<std::ptrdiff_t>(y) * sourcePitch;
        std::uint32_t* to = target + static_cast<std::ptrdiff_t>(y) * targetPitch;
        // An opaque source with a tint still needs blendRow, as the tint may change its colours or
        // make it translucent. The copy needs rows that do not overlap.
        if (sourceOpaque && !tinted) {
            std::memcpy(to, from, static_cast<std::size_t>(width) * sizeof(std::uint32_t));
        } else {
            blendRow(from, to, width, tint, tinted);
        }
    }
}

} // namespace lumora
