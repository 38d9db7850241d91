#pragma once

#include "engine/camera/Intrinsics.h"

#include <opencv2/core.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace lumora {

// Where the virtual camera looks from. The page lies flat on the table; the camera aims at a point
// on the table `offset` (metres, in page axes: x right, y down the page) from the page's centre,
// from `distance` metres away, `tilt` degrees off the page's normal, leaning towards `azimuth`
// degrees (0: from the page's right side, 90: from its bottom), turned `roll` degrees about its axis.
struct CameraPose {
    double distance = 0.4;
    double tilt = 0;
    double azimuth = 90;
    double roll = 0;
    cv::Point2d offset{0, 0};
};

// How the picture is spoilt, as a real camera would.
struct CameraLook {
    double blur = 0.6;       // Gaussian sigma in pixels (focus)
    double noise = 2.0;      // sensor noise, sigma in grey levels
    double light = 1.0;      // brightness gain: 1 daylight, about 0.35 a dim room
    double motionBlur = 0;   // pixels of smear along the frame's x axis
};

// The scripted scenes the camera plays, each a function of time.
enum class CameraScript {
    Still,     // the pose, held (a camera on a stand)
    Slide,     // the page slides in from the left, rests, and leaves to the right; then again
    Orbit,     // the camera circles the page at the pose's distance, tilt swinging
    Covered,   // the pose, with a hand over a quarter of the page
    PageFree,  // only the table and the loose stickers on it: no page
    NoCamera,  // no picture at all (a camera that never sends)
};

struct VirtualFrame {
    cv::Mat image; // 8-bit BGR; empty for NoCamera
    // The page picture's top-left, top-right, bottom-right and bottom-left corners in frame
    // pixels, when the page is on the table (it may be partly or wholly outside the frame).
    std::optional<std::array<cv::Point2f, 4>> corners;
    double pageInView = 0; // the share of the page's area inside the frame, 0..1
    CameraPose pose;
};

struct VirtualCameraSettings {
    CameraScript script = CameraScript::Still;
    CameraPose pose;
    CameraLook look;
    cv::Size frameSize{640, 480};
    double verticalFov = 50; // a phone's main camera in 4:3
    double pageWidth = 0.21; // metres (A4)
    // Pictures to cut loose stickers from and scatter on the table (hard negatives for the tracker).
    std::vector<cv::Mat> stickerSources;
    int stickers = 0;
    std::uint64_t seed = 1;
};

// A camera filming a printed page on a table. Frames are a pure function of time and the
// settings, so headless runs are deterministic; each frame knows the page's true corners.
class VirtualCamera {
public:
    // `page`: the printed picture (8-bit BGR or BGRA); may be empty for a page-free table.
    VirtualCamera(const cv::Mat& page, VirtualCameraSettings settings);

    VirtualFrame frame(double time) const;
    // The frame under an explicit pose and look (the benchmark's grid), with the table's stickers.
    VirtualFrame render(const CameraPose& pose, const CameraLook& look, double time, bool hand) const;

    const Intrinsics& intrinsics() const { return intrinsics_; }
    const VirtualCameraSettings& settings() const { return settings_; }
    double pageHeight() const;

    // Poses from 25 to 80 cm away, tilted up to 60 degrees and rolled, that keep the whole page in view.
    static std::vector<CameraPose> poseGrid(const Intrinsics& intrinsics, double pageWidth, double pageHeight);

private:
    struct Sticker {
        cv::Mat picture;
        cv::Point2d centre; // metres on the table
        double angle;       // degrees
        double width;       // metres
    };

    CameraPose scriptedPose(double time, bool* pageShown) const;
    cv::Matx33d planeToFrame(const CameraPose& pose) const; // table metres -> frame pixels
    void drawTable(cv::Mat& frame, const cv::Matx33d& toFrame) const;
    void drawPicture(cv::Mat& frame, const std::vector<cv::Mat>& levels, const cv::Matx33d& pictureToPlane,
                     const cv::Matx33d& toFrame) const;
    void drawHand(cv::Mat& frame, const std::array<cv::Point2f, 4>& corners) const;
    void spoil(cv::Mat& frame, const CameraLook& look, double time) const;

    VirtualCameraSettings settings_;
    Intrinsics intrinsics_;
    std::vector<cv::Mat> pageLevels_; // the page and its halvings, for drawing small without aliasing
    cv::Mat table_;                    // the table's texture, tableSize metres square
    cv::Mat noise_;                    // sensor noise, twice the frame's size, drawn once
    std::vector<Sticker> stickers_;
    std::vector<std::vector<cv::Mat>> stickerLevels_;
};

} // namespace lumora
