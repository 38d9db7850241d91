#include "engine/tracking/FramePyramid.h"

#include "engine/tracking/Vision.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

namespace lumora {
namespace {

// The derivatives worked out on demand are those of the whole frame's pyramid wherever a window
// around the asked-for points reaches, on every level: the first area alone, then grown by a
// second (in the frame, and running off its left and bottom edges).
TEST(FramePyramid, DerivesLikeTheWholeFramesPyramidWhereFlowReads) {
    cv::Mat grey(121, 163, CV_8U); // odd sizes: the coarser levels round up
    cv::randu(grey, 0, 256);
    cv::GaussianBlur(grey, grey, cv::Size(5, 5), 1.2);
    const cv::Size border(13, 13);
    const int levels = 2;
    std::vector<cv::Mat> whole;
    vision().flowPyramid(grey, whole, border, levels);

    FramePyramid pyramid;
    pyramid.build(grey, border, levels);
    ASSERT_EQ(pyramid.levels().size(), whole.size());
    const std::vector<std::vector<cv::Rect>> asked{{{40, 30, 50, 40}}, {{40, 30, 50, 40}, {-5, 60, 30, 70}}};
    for (const auto& areas : asked) {
        pyramid.build(grey, border, levels);
        cv::Rect reach;
        for (const cv::Rect& area : areas) {
            pyramid.derive(area);
            reach |= area;
        }
        for (int l = 0; l <= levels; ++l) {
            const auto i = static_cast<std::size_t>(2 * l);
            EXPECT_EQ(cv::norm(pyramid.levels()[i], whole[i], cv::NORM_INF), 0) << "level " << l;
            // Where a window (half the border) around the last area's points reads, on this level.
            const int s = 1 << l;
            const int half = border.width / 2 + 1;
            for (const cv::Rect& area : areas) {
                const cv::Rect read = cv::Rect(area.x / s - half, area.y / s - half,
                                               area.width / s + 2 * half, area.height / s + 2 * half) &
                                      cv::Rect(cv::Point(), whole[i].size());
                EXPECT_EQ(cv::norm(pyramid.levels()[i + 1](read), whole[i + 1](read), cv::NORM_INF), 0)
                    << "level " << l << " around " << area;
            }
        }
    }
}

} // namespace
} // namespace lumora
