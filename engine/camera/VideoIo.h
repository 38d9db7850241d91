#pragma once

#include <opencv2/core/mat.hpp>

#include <memory>
#include <string>

namespace lumora {

// A stream of pictures from a capture device or a video file.
class VideoReader {
public:
    virtual ~VideoReader() = default;
    // The next picture, as the device or file gives it; false when there is none.
    virtual bool read(cv::Mat& picture) = 0;
    // The rate the stream declares; 0 or not finite when unknown.
    virtual double framesPerSecond() const = 0;
};

enum class PictureColours { Bgr, AsStored };

// Picture files and video read through OpenCV's codec and capture modules. Those bring some
// 250 shared libraries with them (video codecs, media frameworks, image formats), which would
// add about a tenth of a second to every start of every program linking them; so they live in
// a module of their own, loaded the first time a camera, a video or a picture file is opened
// this way. The module sits beside the program's libraries (lib/lumora when installed).
class VideoIo {
public:
    virtual ~VideoIo() = default;
    // An empty picture when the file is missing or not a picture.
    virtual cv::Mat readPicture(const std::string& file, PictureColours colours) = 0;
    // nullptr when the device (/dev/videoN) or the file cannot be opened.
    virtual std::unique_ptr<VideoReader> openDevice(int index) = 0;
    virtual std::unique_ptr<VideoReader> openFile(const std::string& file) = 0;
};

// The module, loaded on the first call; nullptr, with one error logged, when it cannot be.
VideoIo* videoIo();

} // namespace lumora
