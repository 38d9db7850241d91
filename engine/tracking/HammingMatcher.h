#pragma once

#include <opencv2/core.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace lumora {

// Exact nearest neighbours of 256-bit binary descriptors (ORB) by Hamming distance, by brute
// force over a packed table: for a few thousand descriptors this beats the approximate indexes
// and never misses the true second-best match the ratio test needs. Where the processor counts
// bits eight words at a time, eight rows are compared at once; the answers are the same either way.
class HammingMatcher {
public:
    struct Neighbour {
        int index = -1;
        int distance = 257;
    };
    // Best first (the lower index first among equals); index -1 where there are fewer.
    using Nearest = std::array<Neighbour, 3>;

    // `descriptors`: one 32-byte descriptor per row (CV_8U).
    explicit HammingMatcher(const cv::Mat& descriptors);

    // The three nearest for each row of `queries`, spread over OpenCV's worker threads.
    std::vector<Nearest> nearest(const cv::Mat& queries) const;

private:
    Nearest nearestOne(const std::uint64_t* query) const;

    // Rows in blocks of eight, word by word: a block holds the first words of its eight rows,
    // then their second words, and so on (the last block padded).
    std::vector<std::uint64_t> table_;
    int rows_ = 0;
    bool wide_ = false; // eight rows at a time
};

} // namespace lumora
