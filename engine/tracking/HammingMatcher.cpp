#include "engine/tracking/HammingMatcher.h"

#include <opencv2/core/utility.hpp>

#include <cstring>
#include <stdexcept>

// On x86-64 the population count instruction is there on every machine still in use, and the
// eight-word count where the processor has it (chosen at run time); elsewhere the compiler's own count.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define LUMORA_POPCOUNT_TARGET __attribute__((target("popcnt")))
#define LUMORA_WIDE_POPCOUNT 1
#else
#define LUMORA_POPCOUNT_TARGET
#define LUMORA_WIDE_POPCOUNT 0
#endif

namespace lumora {
namespace {
constexpr int words = 4; // 256 bits
constexpr int blockRows = 8;
constexpr std::size_t blockWords = static_cast<std::size_t>(words) * blockRows;

void checkShape(const cv::Mat& rows) {
    if (!rows.empty() && (rows.type() != CV_8U || rows.cols != words * 8)) {
        throw std::invalid_argument("HammingMatcher: descriptors must be 32-byte rows");
    }
}

std::vector<std::uint64_t> packRows(const cv::Mat& rows) {
    checkShape(rows);
    std::vector<std::uint64_t> out(static_cast<std::size_t>(rows.rows) * words);
    for (int r = 0; r < rows.rows; ++r) {
        std::memcpy(&out[static_cast<std::size_t>(r) * words], rows.ptr(r), words * 8);
    }
    return out;
}

std::vector<std::uint64_t> packBlocks(const cv::Mat& rows) {
    checkShape(rows);
    const auto blocks = static_cast<std::size_t>((rows.rows + blockRows - 1) / blockRows);
    std::vector<std::uint64_t> out(blocks * blockWords, 0);
    for (int r = 0; r < rows.rows; ++r) {
        std::uint64_t row[words];
        std::memcpy(row, rows.ptr(r), sizeof row);
        std::uint64_t* block = &out[static_cast<std::size_t>(r / blockRows) * blockWords];
        for (int w = 0; w < words; ++w) {
            block[w * blockRows + r % blockRows] = row[w];
        }
    }
    return out;
}

// Keeps the three nearest; among equal distances the row offered first stays ahead.
inline void offer(HammingMatcher::Nearest& best, int index, int d) {
    if (d >= best[2].distance) {
        return;
    }
    if (d < best[1].distance) {
        best[2] = best[1];
        if (d < best[0].distance) {
            best[1] = best[0];
            best[0] = {index, d};
        } else {
            best[1] = {index, d};
        }
    } else {
        best[2] = {index, d};
    }
}

#if LUMORA_WIDE_POPCOUNT
__attribute__((target("avx512f,avx512vpopcntdq"))) HammingMatcher::Nearest
nearestWide(const std::uint64_t* table, int rows, const std::uint64_t* q) {
    HammingMatcher::Nearest best;
    __m512i query[words];
    for (int w = 0; w < words; ++w) {
        query[w] = _mm512_set1_epi64(static_cast<long long>(q[w]));
    }
    const int blocks = (rows + blockRows - 1) / blockRows;
    for (int b = 0; b < blocks; ++b, table += blockWords) {
        __m512i d = _mm512_popcnt_epi64(_mm512_xor_si512(_mm512_loadu_si512(table), query[0]));
        for (int w = 1; w < words; ++w) {
            d = _mm512_add_epi64(d, _mm512_popcnt_epi64(_mm512_xor_si512(
                                        _mm512_loadu_si512(table + w * blockRows), query[w])));
        }
        const __mmask8 closer = _mm512_cmplt_epi64_mask(d, _mm512_set1_epi64(best[2].distance));
        if (closer == 0) {
            continue;
        }
        alignas(64) std::int64_t distance[blockRows];
        _mm512_store_si512(distance, d);
        for (int j = 0; j < blockRows && b * blockRows + j < rows; ++j) {
            if ((closer >> j) & 1U) {
                offer(best, b * blockRows + j, static_cast<int>(distance[j]));
            }
        }
    }
    return best;
}

bool wideCountAvailable() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vpopcntdq");
}
#else
bool wideCountAvailable() {
    return false;
}
#endif
} // namespace

HammingMatcher::HammingMatcher(const cv::Mat& descriptors)
    : table_(packBlocks(descriptors)), rows_(descriptors.rows), wide_(wideCountAvailable()) {}

LUMORA_POPCOUNT_TARGET HammingMatcher::Nearest HammingMatcher::nearestOne(const std::uint64_t* q) const {
#if LUMORA_WIDE_POPCOUNT
    if (wide_) {
        return nearestWide(table_.data(), rows_, q);
    }
#endif
    Nearest best;
    for (int i = 0; i < rows_; ++i) {
        const std::uint64_t* row =
            &table_[static_cast<std::size_t>(i / blockRows) * blockWords + i % blockRows];
        const int d = __builtin_popcountll(q[0] ^ row[0]) + __builtin_popcountll(q[1] ^ row[blockRows]) +
                      __builtin_popcountll(q[2] ^ row[2 * blockRows]) +
                      __builtin_popcountll(q[3] ^ row[3 * blockRows]);
        offer(best, i, d);
    }
    return best;
}

std::vector<HammingMatcher::Nearest> HammingMatcher::nearest(const cv::Mat& queries) const {
    const std::vector<std::uint64_t> packed = packRows(queries);
    std::vector<Nearest> out(static_cast<std::size_t>(queries.rows));
    cv::parallel_for_(cv::Range(0, queries.rows), [&](const cv::Range& range) {
        for (int r = range.start; r < range.end; ++r) {
            out[static_cast<std::size_t>(r)] = nearestOne(&packed[static_cast<std::size_t>(r) * words]);
        }
    });
    return out;
}

} // namespace lumora
