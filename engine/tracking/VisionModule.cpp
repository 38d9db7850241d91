// The module behind Vision: the only code that links OpenCV's feature, calibration and motion modules.
#include "engine/tracking/Vision.h"

#include <opencv2/calib3d.hpp>
#include <opencv2/features2d.hpp>
#include <opencv2/video/tracking.hpp>

namespace lumora {
namespace {

class OpenCvOrb final : public OrbFinder {
public:
    // The literal 2 is WTA_K: each descriptor bit compares two points, so descriptors are matched
    // by plain Hamming distance.
    explicit OpenCvOrb(const OrbSettings& s)
        : orb_(cv::ORB::create(s.features, s.scaleFactor, s.levels, s.edgeThreshold, s.firstLevel, 2,
                               cv::ORB::HARRIS_SCORE, s.patchSize, s.fastThreshold)) {}
    void setFastThreshold(int threshold) override { orb_->setFastThreshold(threshold); }
    void detect(const cv::Mat& grey, std::vector<cv::KeyPoint>& keys) override { orb_->detect(grey, keys); }
    void compute(const cv::Mat& grey, std::vector<cv::KeyPoint>& keys, cv::Mat& descriptors) override {
        orb_->compute(grey, keys, descriptors);
    }
    void detectAndCompute(const cv::Mat& grey, std::vector<cv::KeyPoint>& keys,
                          cv::Mat& descriptors) override {
        // No mask is passed, so corners are searched in the whole picture.
        orb_->detectAndCompute(grey, cv::noArray(), keys, descriptors);
    }

private:
    cv::Ptr<cv::ORB> orb_;
};

class OpenCvVision final : public Vision {
public:
    // Each call makes a separate finder, so changing the FAST threshold of one leaves the others
    // as they are. The caller owns it, but its code lives in this module.
    std::unique_ptr<OrbFinder> orb(const OrbSettings& settings) override {
        return std::make_unique<OpenCvOrb>(settings);
    }

    cv::Mat findHomography(const std::vector<cv::Point2f>& from, const std::vector<cv::Point2f>& to,
                           double threshold, std::vector<uchar>& inliers, int iterations,
                           double confidence) override {
        return cv::findHomography(from, to, cv::USAC_DEFAULT, threshold, inliers, iterations, confidence);
    }

    bool planarPose(const std::vector<cv::Point3d>& object, const std::vector<cv::Point2d>& image,
                    const cv::Matx33d& camera, cv::Vec3d& rotation, cv::Vec3d& translation) override {
        // The empty distortion argument means the image points must already be undistorted. The
        // false tells OpenCV not to use the incoming rotation and translation as a guess, so they
        // are output only. IPPE needs coplanar object points, at least four.
        return cv::solvePnP(object, image, camera, cv::noArray(), rotation, translation, false,
                            cv::SOLVEPNP_IPPE);
    }

    cv::Matx33d rotationMatrix(const cv::Vec3d& rotation) override {
        cv::Matx33d matrix;
        cv::Rodrigues(rotation, matrix);
        return matrix;
    }

    void flowPyramid(const cv::Mat& grey, std::vector<cv::Mat>& pyramid, cv::Size window,
                     int levels) override {
        // The last argument stores derivatives beside each level, so flow need not compute them
        // again. `levels` is the highest level index: 3 gives levels 0 to 3, at most 8 matrices.
        cv::buildOpticalFlowPyramid(grey, pyramid, window, levels, true);
    }

    void flow(const std::vector<cv::Mat>& fromPyramid, const std::vector<cv::Mat>& toPyramid,
              const std::vector<cv::Point2f>& from, std::vector<cv::Point2f>& to, std::vector<uchar>& found,
              cv::Size window, int levels, const cv::TermCriteria& stop) override {
        // OpenCV insists on an error output; the values are dropped here.
        std::vector<float> err;
        // With the initial-flow flag `to` is read as well as written, so it must hold one guess
        // for each point of `from` on entry.
        cv::calcOpticalFlowPyrLK(fromPyramid, toPyramid, from, to, found, err, window, levels, stop,
                                 cv::OPTFLOW_USE_INITIAL_FLOW);
    }
};

} // namespace
} // namespace lumora

// C linkage keeps the name unmangled, so it can be found as the "lumora_vision" that vision() asks
// for. The object is a static of this module: callers must not delete it.
extern "C" __attribute__((visibility("default"))) lumora::Vision* lumora_vision() {
    static lumora::OpenCvVision vision;
    return &vision;
}
