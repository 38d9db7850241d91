// The module behind VideoIo: the only code that links OpenCV's codecs and capture.
#include "engine/camera/VideoIo.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/videoio.hpp>

namespace lumora {
namespace {

class CaptureReader final : public VideoReader {
public:
    explicit CaptureReader(std::unique_ptr<cv::VideoCapture> capture) : capture_(std::move(capture)) {}
    bool read(cv::Mat& picture) override { return capture_->read(picture); }
    // OpenCV reports 0 when the rate is unknown; FileCamera then keeps the rate from its options.
    double framesPerSecond() const override { return capture_->get(cv::CAP_PROP_FPS); }

private:
    std::unique_ptr<cv::VideoCapture> capture_;
};

std::unique_ptr<VideoReader> readerIfOpen(std::unique_ptr<cv::VideoCapture> capture, bool opened) {
    if (!opened || !capture->isOpened()) {
        return nullptr;
    }
    return std::make_unique<CaptureReader>(std::move(capture));
}

class OpenCvVideoIo final : public VideoIo {
public:
    cv::Mat readPicture(const std::string& file, PictureColours colours) override {
        // IMREAD_COLOR converts to 8-bit BGR, while IMREAD_UNCHANGED keeps the file's own depth
        // and channels, alpha included.
        return cv::imread(file, colours == PictureColours::Bgr ? cv::IMREAD_COLOR : cv::IMREAD_UNCHANGED);
    }

    std::unique_ptr<VideoReader> openDevice(int index) override {
        auto capture = std::make_unique<cv::VideoCapture>();
        // The result is stored first: inside the call below, the move could empty capture before
        // open() ran on it, as argument order is unspecified.
        const bool opened = capture->open(index, cv::CAP_V4L2);
        return readerIfOpen(std::move(capture), opened);
    }

    std::unique_ptr<VideoReader> openFile(const std::string& file) override {
        auto capture = std::make_unique<cv::VideoCapture>();
        // Files only: asking every backend would also probe camera and network back ends.
        const bool opened = capture->open(file, cv::CAP_FFMPEG);
        return readerIfOpen(std::move(capture), opened);
    }
};

} // namespace
} // namespace lumora

// C linkage keeps the name unmangled, so videoIo() can find it by the string "lumora_video_io";
// default visibility exports it even from a build that hides symbols.
extern "C" __attribute__((visibility("default"))) lumora::VideoIo* lumora_video_io() {
    // The module owns this object; callers get a plain pointer and must not delete it.
    static lumora::OpenCvVideoIo io;
    return &io;
}
