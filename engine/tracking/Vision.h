#pragma once

#include <memory>
#include <opencv2/core.hpp>
#include <vector>

namespace lumora {

// Corners and descriptors of the ORB kind, Harris-scored, WTA of 2.
struct OrbSettings {
    int features = 500;
    float scaleFactor = 1.2F;
    int levels = 8;
    int edgeThreshold = 31;
    int firstLevel = 0;
    int patchSize = 31;
    int fastThreshold = 20;
};

class OrbFinder {
public:
    virtual ~OrbFinder() = default;
    virtual void setFastThreshold(int threshold) = 0;
    virtual void detect(const cv::Mat& grey, std::vector<cv::KeyPoint>& keys) = 0;
    // Drops the keys it cannot describe.
    virtual void compute(const cv::Mat& grey, std::vector<cv::KeyPoint>& keys, cv::Mat& descriptors) = 0;
    virtual void detectAndCompute(const cv::Mat& grey, std::vector<cv::KeyPoint>& keys,
                                  cv::Mat& descriptors) = 0;
};

// What tracking uses of OpenCV's feature, calibration and motion modules. Those bring its
// neural-network module and protobuf with them: some 4 MiB of resident memory and start-up work
// that only the AR activities need. So they live in a module of their own, loaded the first
// time a page is tracked (found as the picture and video module is, see VideoIo.h).
class Vision {
public:
    virtual ~Vision() = default;
    virtual std::unique_ptr<OrbFinder> orb(const OrbSettings& settings) = 0;
    // A robust (USAC) fit with the points that agree with it marked in `inliers`; empty when none.
    virtual cv::Mat findHomography(const std::vector<cv::Point2f>& from, const std::vector<cv::Point2f>& to,
                                   double threshold, std::vector<uchar>& inliers, int iterations,
                                   double confidence) = 0;
    // The pose of a planar object seen through an undistorted camera (IPPE); false when none.
    virtual bool planarPose(const std::vector<cv::Point3d>& object, const std::vector<cv::Point2d>& image,
                            const cv::Matx33d& camera, cv::Vec3d& rotation, cv::Vec3d& translation) = 0;
    // The rotation matrix of a rotation vector.
    virtual cv::Matx33d rotationMatrix(const cv::Vec3d& rotation) = 0;
    // The image pyramid Lucas-Kanade flow reads, each level followed by its derivatives, with the
    // borders that window needs; the buffers of a pyramid passed in again are reused.
    virtual void flowPyramid(const cv::Mat& grey, std::vector<cv::Mat>& pyramid, cv::Size window,
                             int levels) = 0;
    // Pyramidal Lucas-Kanade flow of `from` points, starting at the guesses in `to`.
    virtual void flow(const std::vector<cv::Mat>& fromPyramid, const std::vector<cv::Mat>& toPyramid,
                      const std::vector<cv::Point2f>& from, std::vector<cv::Point2f>& to,
                      std::vector<uchar>& found, cv::Size window, int levels,
                      const cv::TermCriteria& stop) = 0;
};

// The module, loaded on the first call. Throws std::runtime_error (with the error logged) when it
// cannot be loaded: tracking cannot go on without it.
Vision& vision();

} // namespace lumora
