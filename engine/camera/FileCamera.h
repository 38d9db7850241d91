#pragma once

#include "engine/camera/CameraSource.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace lumora {

class VideoReader;

// A recording played as a camera: a folder of pictures in name order, or a video file. The frame
// shown is chosen from the clock passed to latestFrame (frame n is due n / fps seconds after the
// first call since open), so a headless run on a virtual clock sees the same frames every time.
// Pictures are read as they fall due, on the calling thread.
class FileCamera final : public CameraSource {
public:
    struct Options {
        double fps = 30;   // pictures per second of a folder; a video's own rate wins when it has one
        bool loop = false; // start again after the last frame; otherwise the last frame stays, and no new ones come
    };

    explicit FileCamera(std::filesystem::path path);
    FileCamera(std::filesystem::path path, Options options);
    ~FileCamera() override;
    FileCamera(const FileCamera&) = delete;
    FileCamera& operator=(const FileCamera&) = delete;

    const CameraInfo& info() const override { return info_; }
    bool open() override;
    void close() override;
    bool isOpen() const override { return open_; }
    CameraFrame latestFrame(double now) override;

    // The pictures of a folder in the order they are played (empty for a video).
    const std::vector<std::filesystem::path>& pictures() const { return pictures_; }
    // The frame rate the recording plays at (known once open).
    double fps() const { return fps_; }
    // True once the last frame has been handed out (never when looping).
    bool finished() const { return finished_; }

private:
    bool openFolder();
    bool openVideo();
    // The picture with this index in the recording (counting from 0), or empty when there is none.
    cv::Mat read(std::uint64_t index);

    std::filesystem::path path_;
    Options options_;
    CameraInfo info_;
    std::vector<std::filesystem::path> pictures_;
    std::unique_ptr<VideoReader> video_;
    std::uint64_t videoNext_ = 0; // index of the frame the video reads next
    double fps_ = 30;
    bool open_ = false;
    bool started_ = false;
    double startTime_ = 0;
    std::uint64_t shownPosition_ = 0; // frame_'s place in the stream: its index, or its step when looping
    CameraFrame frame_;
    bool finished_ = false;
};

// The picture files of a folder (png, jpg, jpeg, bmp, any case) in name order.
std::vector<std::filesystem::path> pictureFilesIn(const std::filesystem::path& folder);

} // namespace lumora
