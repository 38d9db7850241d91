#pragma once

#include "engine/camera/VirtualCamera.h"
#include "engine/tracking/ImageTracker.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace lumora {

// The virtual camera's frames come 30 a second.
inline constexpr double frameStep = 1.0 / 30;

// A tracker under test: the real one or the naive baseline.
struct TrackerUnderTest {
    std::function<void()> reset;
    std::function<TrackResult(const cv::Mat& frame, double time)> process;
};

// The printed pages as targets, as wide as they are printed (metres).
const std::vector<ImageTarget>& printedPages();

// A virtual camera filming printed page `page` (by index; -1: none) as wide as it is printed, in
// `look`, with `stickers` loose stickers cut from every page on the table.
VirtualCamera cameraOn(int page, CameraScript script, CameraPose pose, int stickers = 0, CameraLook look = {});

// Every figure of the tracker's goals, measured on virtual-camera frames (640 x 480).
// Keys are the figure names the benchmark reports.
std::map<std::string, double> measureQuality(TrackerUnderTest& tracker);

} // namespace lumora
