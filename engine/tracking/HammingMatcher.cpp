#include "engine/tracking/HammingMatcher.h"

#include <opencv2/core/utility.hpp>

#include <cstring>
#include <stdexcept>

// The population count instruction is there on every x86-64 machine still in use; elsewhere the
// compiler's own count is used.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define LUMORA_POPCOUNT_TARGET __attribute__((target("popcnt")))
#else
#define LUMORA_POPCOUNT_TARGET
#endif

namespace lumora {
namespace {
constexpr int words = 4; // 256 bits

void pack(const cv::Mat& rows, std::vector<std::uint64_t>& out) {
    if (!rows.empty() && (rows.type() != CV_8U || rows.cols != words * 8)) {
        throw std::invalid_argument("HammingMatcher: descriptors must be 32-byte rows");
    }
    out.resize(static_cast<std::size_t>(rows.rows) * words);
    for (int r = 0; r < rows.rows; ++r) {
        std::memcpy(&out[static_cast<std::size_t>(r) * words], rows.ptr(r), words * 8);
    }
}
} // namespace

HammingMatcher::HammingMatcher(const cv::Mat& descriptors) : rows_(descriptors.rows) { pack(descriptors, table_); }

LUMORA_POPCOUNT_TARGET HammingMatcher::Nearest HammingMatcher::nearestOne(const std::uint64_t* q) const {
    Nearest best;
    const std::uint64_t* row = table_.data();
    for (int i = 0; i < rows_; ++i, row += words) {
        const int d = __builtin_popcountll(q[0] ^ row[0]) + __builtin_popcountll(q[1] ^ row[1]) +
                      __builtin_popcountll(q[2] ^ row[2]) + __builtin_popcountll(q[3] ^ row[3]);
        if (d < best[2].distance) {
            if (d < best[1].distance) {
                best[2] = best[1];
                if (d < best[0].distance) {
                    best[1] = best[0];
                    best[0] = {i, d};
                } else {
                    best[1] = {i, d};
                }
            } else {
                best[2] = {i, d};
            }
        }
    }
    return best;
}

std::vector<HammingMatcher::Nearest> HammingMatcher::nearest(const cv::Mat& queries) const {
    std::vector<std::uint64_t> packed;
    pack(queries, packed);
    std::vector<Nearest> out(static_cast<std::size_t>(queries.rows));
    cv::parallel_for_(cv::Range(0, queries.rows), [&](const cv::Range& range) {
        for (int r = range.start; r < range.end; ++r) {
            out[static_cast<std::size_t>(r)] = nearestOne(&packed[static_cast<std::size_t>(r) * words]);
        }
    });
    return out;
}

} // namespace lumora
