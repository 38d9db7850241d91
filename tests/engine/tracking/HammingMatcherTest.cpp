/*
 * Holds the matcher's answers against a brute-force search that measures each query against each
 * row and sorts the distances. Random 32-byte rows fill the table, then some are repeated and some
 * copied into the queries, so ties and exact hits occur. A second test checks that the constructor
 * throws on a table of the wrong width or element type.
 */
#include "engine/tracking/HammingMatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>

namespace lumora {
namespace {

int hamming(const cv::Mat& a, int i, const cv::Mat& b, int j) {
    int d = 0;
    for (int k = 0; k < 32; ++k) {
        // XOR leaves a 1 for each differing bit, so 1100 against 1010 gives 0110 and adds 2. The
        // cast is needed because XOR yields an int and std::popcount takes only unsigned types.
        d += std::popcount(static_cast<unsigned>(a.at<std::uint8_t>(i, k) ^ b.at<std::uint8_t>(j, k)));
    }
    return d;
}

// Tables of every size around the matcher's blocks of rows, with repeated rows (ties), against a
// plain search over every row, on every path this processor has.
TEST(HammingMatcher, FindsTheSameThreeNearestAsAPlainSearch) {
    using Path = HammingMatcher::Path;
    for (const Path path : {Path::plain, Path::avx2, Path::avx512}) {
        if (!HammingMatcher::supports(path)) {
            continue;
        }
        SCOPED_TRACE("path " + std::to_string(static_cast<int>(path)));
        cv::RNG rng(7);
        for (const int rows : {0, 1, 2, 3, 4, 5, 7, 8, 9, 17, 300}) {
            SCOPED_TRACE(rows);
            cv::Mat table(rows, 32, CV_8U);
            if (rows > 0) {
                rng.fill(table, cv::RNG::UNIFORM, 0, 256);
            }
            for (int r = 4; r < rows; r += 5) {
                table.row(r - 3).copyTo(table.row(r)); // equal distances: the lower index comes first
            }
            cv::Mat queries(40, 32, CV_8U);
            rng.fill(queries, cv::RNG::UNIFORM, 0, 256);
            // Runs after the repeats are in place: with 5 rows, row 4 equals row 1, so queries 1
            // and 4 both tie at distance 0 and must list index 1 first.
            for (int q = 0; q < std::min(rows, 10); ++q) {
                table.row(q).copyTo(queries.row(q)); // exact hits, distance 0
            }
            const auto found = HammingMatcher(table, path).nearest(queries);
            ASSERT_EQ(found.size(), 40U);
            for (int q = 0; q < queries.rows; ++q) {
                std::vector<std::pair<int, int>> all; // distance, index
                for (int r = 0; r < rows; ++r) {
                    all.emplace_back(hamming(queries, q, table, r), r);
                }
                // Pairs sort by distance and then by index, which is the tie rule expected of the
                // matcher.
                std::sort(all.begin(), all.end());
                for (std::size_t k = 0; k < 3; ++k) {
                    const HammingMatcher::Neighbour& n = found[static_cast<std::size_t>(q)][k];
                    if (k < all.size()) {
                        EXPECT_EQ(n.index, all[k].second) << "query " << q << " neighbour " << k;
                        EXPECT_EQ(n.distance, all[k].first) << "query " << q << " neighbour " << k;
                    } else {
                        // A table with fewer than three rows leaves the spare places at index -1;
                        // their distance is not checked.
                        EXPECT_EQ(n.index, -1);
                    }
                }
            }
        }
    }
}

TEST(HammingMatcher, RefusesDescriptorsOfAnotherShape) {
    EXPECT_THROW(HammingMatcher(cv::Mat(3, 16, CV_8U, cv::Scalar(0))), std::invalid_argument);
    EXPECT_THROW(HammingMatcher(cv::Mat(3, 32, CV_32F, cv::Scalar(0))), std::invalid_argument);
}

} // namespace
} // namespace lumora
