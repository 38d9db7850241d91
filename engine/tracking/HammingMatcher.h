#pragma once

#include <opencv2/core.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace lumora {

// Exact nearest neighbours of 256-bit binary descriptors (ORB) by Hamming distance, by brute
// force over a packed table: for a few thousand descriptors this beats the approximate indexes
// and never misses the true second-best match the ratio test needs. Where the processor has wide
// registers, four or eight rows are compared at once; the answers are the same on every path.
class HammingMatcher {
public:
    // How rows are compared: one at a time, four at a time (AVX2) or eight (AVX-512 VPOPCNTDQ).
    enum class Path { plain, avx2, avx512 };

    struct Neighbour {
        int index = -1;
        int distance = 257;
    };
    // Best first (the lower index first among equals); index -1 where there are fewer.
    using Nearest = std::array<Neighbour, 3>;

    // `descriptors`: one 32-byte descriptor per row (CV_8U).
    // On the fastest path this processor has, unless another is preferred (see preferPath).
    explicit HammingMatcher(const cv::Mat& descriptors);
    // Throws std::invalid_argument where the processor lacks `path`.
    HammingMatcher(const cv::Mat& descriptors, Path path);

    static bool supports(Path path);
    // The path of matchers made from now on, for measuring one path against another; throws
    // std::invalid_argument where the processor lacks it.
    static void preferPath(Path path);

    // The three nearest for each row of `queries`, spread over OpenCV's worker threads.
    std::vector<Nearest> nearest(const cv::Mat& queries) const;

private:
    Nearest nearestOne(const std::uint64_t* query) const;

    // Rows in blocks of eight, word by word: a block holds the first words of its eight rows,
    // then their second words, and so on (the last block padded).
    std::vector<std::uint64_t> table_;
    int rows_ = 0;
    Path path_ = Path::plain;
};

} // namespace lumora
