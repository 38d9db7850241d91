/*
 * Finds, for each 256-bit query row, the three table rows that differ from it in the fewest bits.
 * The constructor repacks the table into blocks of eight rows and fixes which of three scanning
 * routines to use; nearest() packs the queries and runs nearestOne() on them in parallel. The
 * routines read the same block layout and offer rows in ascending order through offer(), so they
 * give the same answer and differ only in speed. The preferred path is shared by the whole process
 * and read when a matcher is made.
 */
#include "engine/tracking/HammingMatcher.h"

#include <opencv2/core/utility.hpp>

#include <atomic>
#include <cstring>
#include <stdexcept>

// On x86-64 the population count instruction is there on every machine still in use, and the
// four- and eight-row comparisons where the processor has them (chosen at run time); elsewhere the
// compiler's own count.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
// Enables the instruction for single functions, so the file as a whole need not be compiled for
// it.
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

// An empty matrix passes whatever its type, so an empty table or query set is accepted.
void checkShape(const cv::Mat& rows) {
    if (!rows.empty() && (rows.type() != CV_8U || rows.cols != words * 8)) {
        throw std::invalid_argument("HammingMatcher: descriptors must be 32-byte rows");
    }
}

std::vector<std::uint64_t> packRows(const cv::Mat& rows) {
    checkShape(rows);
    std::vector<std::uint64_t> out(static_cast<std::size_t>(rows.rows) * words);
    for (int r = 0; r < rows.rows; ++r) {
        // Copying row by row allows for matrices with gaps between rows, and gives aligned 64-bit
        // words.
        std::memcpy(&out[static_cast<std::size_t>(r) * words], rows.ptr(r), words * 8);
    }
    return out;
}

std::vector<std::uint64_t> packBlocks(const cv::Mat& rows) {
    checkShape(rows);
    // Rounds up, so 10 rows take 2 blocks.
    const auto blocks = static_cast<std::size_t>((rows.rows + blockRows - 1) / blockRows);
    // The unused places in the last block stay zero and look like real descriptors to the wide
    // routines, so those must check the row count before offering a row.
    std::vector<std::uint64_t> out(blocks * blockWords, 0);
    for (int r = 0; r < rows.rows; ++r) {
        std::uint64_t row[words];
        std::memcpy(row, rows.ptr(r), sizeof row);
        std::uint64_t* block = &out[static_cast<std::size_t>(r / blockRows) * blockWords];
        for (int w = 0; w < words; ++w) {
            // Puts the same word of eight rows side by side, so that one load fetches it for
            // several rows. Word 2 of row 10 goes to block 1, place 2 * 8 + 2 = 18, which is table
            // word 32 + 18 = 50.
            block[w * blockRows + r % blockRows] = row[w];
        }
    }
    return out;
}

// Keeps the three nearest; among equal distances the row offered first stays ahead.
inline void offer(HammingMatcher::Nearest& best, int index, int d) {
    // `best` is kept in ascending order of distance, so the third entry is the one to beat. From
    // 10, 20, 30, offering 15 gives 10, 15, 20, while offering another 20 gives 10, 20, 20 with
    // the newcomer last.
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

// Offers the rows of block `b` whose bits are set in `closer`, in row order (so ties keep it).
inline void offerBlock(HammingMatcher::Nearest& best, int b, int rows, unsigned closer,
                       const std::int64_t* distance) {
    // The row count stops the loop before the zero padding of the last block.
    for (int j = 0; j < blockRows && b * blockRows + j < rows; ++j) {
        if ((closer >> j) & 1U) {
            // The bits were set against the third distance from before this block; offer() tests
            // again, as earlier rows of the block may have lowered it.
            offer(best, b * blockRows + j, static_cast<int>(distance[j]));
        }
    }
}

LUMORA_POPCOUNT_TARGET HammingMatcher::Nearest nearestPlain(const std::uint64_t* table, int rows,
                                                            const std::uint64_t* q) {
    HammingMatcher::Nearest best;
    for (int i = 0; i < rows; ++i) {
        // Points at the row's first word; its other words follow at steps of blockRows, not next
        // to it.
        const std::uint64_t* row =
            &table[static_cast<std::size_t>(i / blockRows) * blockWords + i % blockRows];
        const int d = __builtin_popcountll(q[0] ^ row[0]) + __builtin_popcountll(q[1] ^ row[blockRows]) +
                      __builtin_popcountll(q[2] ^ row[2 * blockRows]) +
                      __builtin_popcountll(q[3] ^ row[3 * blockRows]);
        offer(best, i, d);
    }
    return best;
}

#if LUMORA_WIDE_POPCOUNT
// Set bits of each byte, looked up a nibble at a time.
__attribute__((target("avx2"))) inline __m256i byteBitCounts(__m256i v) {
    // Entry i is the number of set bits in i. The table stands twice because the shuffle looks up
    // within each 128-bit half separately.
    const __m256i lookup = _mm256_setr_epi8(0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4, //
                                            0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4);
    const __m256i nibble = _mm256_set1_epi8(0x0f);
    // There is no shift for single bytes, so the 16-bit shift brings in bits of the neighbouring
    // byte and the mask removes them. For 0xb5 the nibbles 5 and 11 count 2 and 3, together 5.
    return _mm256_add_epi8(_mm256_shuffle_epi8(lookup, _mm256_and_si256(v, nibble)),
                           _mm256_shuffle_epi8(lookup, _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble)));
}

// Distances of the four rows whose first words start at `rows4` inside a block. A byte counts at
// most 32 bits over the four words, so the bytes are summed before widening.
__attribute__((target("avx2"))) inline __m256i fourDistances(const std::uint64_t* rows4,
                                                             const __m256i* query) {
    __m256i bytes = _mm256_setzero_si256();
    for (int w = 0; w < words; ++w) {
        const __m256i row = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows4 + w * blockRows));
        bytes = _mm256_add_epi8(bytes, byteBitCounts(_mm256_xor_si256(row, query[w])));
    }
    // Against zero, the sum of absolute differences adds up the eight bytes of each 64-bit lane,
    // giving one distance from 0 to 256 per row.
    return _mm256_sad_epu8(bytes, _mm256_setzero_si256());
}

__attribute__((target("avx2"))) HammingMatcher::Nearest nearestAvx2(const std::uint64_t* table, int rows,
                                                                    const std::uint64_t* q) {
    HammingMatcher::Nearest best;
    __m256i query[words];
    for (int w = 0; w < words; ++w) {
        // Repeats each query word in every lane, once for the whole scan.
        query[w] = _mm256_set1_epi64x(static_cast<long long>(q[w]));
    }
    const int blocks = (rows + blockRows - 1) / blockRows;
    for (int b = 0; b < blocks; ++b, table += blockWords) {
        // A register holds four rows, so a block is done in two halves: rows 0-3, then rows 4-7.
        const __m256i low = fourDistances(table, query);
        const __m256i high = fourDistances(table + blockRows / 2, query);
        const __m256i limit = _mm256_set1_epi64x(best[2].distance);
        // Collects one bit per row, bit j for row j, with the upper half moved up by four. The
        // comparison is strict like the one in offer(), so a row that only ties with the third
        // best is not picked.
        const auto closer = static_cast<unsigned>(
            _mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpgt_epi64(limit, low))) |
            (_mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpgt_epi64(limit, high))) << 4));
        if (closer == 0) {
            continue;
        }
        // The aligned stores below fault on an address that is not a multiple of 32.
        alignas(32) std::int64_t distance[blockRows];
        _mm256_store_si256(reinterpret_cast<__m256i*>(distance), low);
        _mm256_store_si256(reinterpret_cast<__m256i*>(distance + blockRows / 2), high);
        offerBlock(best, b, rows, closer, distance);
    }
    return best;
}

// One register holds a word of all eight rows and the processor counts bits per 64-bit lane, so
// neither halves nor byte sums are needed. The comparison yields the row mask directly.
__attribute__((target("avx512f,avx512vpopcntdq"))) HammingMatcher::Nearest
nearestAvx512(const std::uint64_t* table, int rows, const std::uint64_t* q) {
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
        offerBlock(best, b, rows, closer, distance);
    }
    return best;
}
#endif

bool pathAvailable(HammingMatcher::Path path) {
#if LUMORA_WIDE_POPCOUNT
    // Needed in case a matcher is made during static initialisation, when the processor data may
    // not have been filled in yet.
    __builtin_cpu_init();
    switch (path) {
    case HammingMatcher::Path::plain:
        return true;
    case HammingMatcher::Path::avx2:
        return __builtin_cpu_supports("avx2");
    case HammingMatcher::Path::avx512:
        // The routine is compiled for both features, so having one of them is not enough.
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vpopcntdq");
    }
    return false;
#else
    return path == HammingMatcher::Path::plain;
#endif
}

HammingMatcher::Path fastestPath() {
    // Widest first, as the first available path wins.
    for (const auto path : {HammingMatcher::Path::avx512, HammingMatcher::Path::avx2}) {
        if (pathAvailable(path)) {
            return path;
        }
    }
    return HammingMatcher::Path::plain;
}

std::atomic<HammingMatcher::Path>& preferredPath() {
    // Set up on first use, so it is ready even for matchers made by other static initialisers.
    // Atomic, because one thread may change the preference while another constructs a matcher.
    static std::atomic<HammingMatcher::Path> path{fastestPath()};
    return path;
}

HammingMatcher::Path checkedPath(HammingMatcher::Path path) {
    if (!pathAvailable(path)) {
        throw std::invalid_argument("HammingMatcher: this processor lacks the path asked for");
    }
    return path;
}
} // namespace

HammingMatcher::HammingMatcher(const cv::Mat& descriptors)
    : HammingMatcher(descriptors, preferredPath().load()) {}

// The path is checked here, once, because nearestOne() calls the routine without asking again, and
// an instruction the processor lacks would end the program.
HammingMatcher::HammingMatcher(const cv::Mat& descriptors, Path path)
    : table_(packBlocks(descriptors)), rows_(descriptors.rows), path_(checkedPath(path)) {}

bool HammingMatcher::supports(Path path) {
    return pathAvailable(path);
}

// Affects only matchers made afterwards without a path of their own. If the path is refused, the
// exception comes before the store and the old preference stays.
void HammingMatcher::preferPath(Path path) {
    preferredPath() = checkedPath(path);
}

HammingMatcher::Nearest HammingMatcher::nearestOne(const std::uint64_t* q) const {
#if LUMORA_WIDE_POPCOUNT
    switch (path_) {
    case Path::avx512:
        return nearestAvx512(table_.data(), rows_, q);
    case Path::avx2:
        return nearestAvx2(table_.data(), rows_, q);
    case Path::plain:
        // Leaves the switch for the call below, which is also the only path in builds without the
        // wide routines.
        break;
    }
#endif
    return nearestPlain(table_.data(), rows_, q);
}

std::vector<HammingMatcher::Nearest> HammingMatcher::nearest(const cv::Mat& queries) const {
    const std::vector<std::uint64_t> packed = packRows(queries);
    std::vector<Nearest> out(static_cast<std::size_t>(queries.rows));
    // Threads share the packed queries and the table for reading only, and each query writes its
    // own element of `out`, so no lock is needed and results stay in query order. With fewer than
    // three table rows, the entries no row filled keep their default values.
    cv::parallel_for_(cv::Range(0, queries.rows), [&](const cv::Range& range) {
        for (int r = range.start; r < range.end; ++r) {
            out[static_cast<std::size_t>(r)] = nearestOne(&packed[static_cast<std::size_t>(r) * words]);
        }
    });
    return out;
}

} // namespace lumora
