/*
 * Plays a folder of pictures or a video file as a camera, picking each frame from the caller's
 * clock rather than from the number of calls. open() clears the old state and then fills either
 * pictures_ or video_; latestFrame() turns the elapsed time into a frame index, and read() fetches
 * that picture from whichever of the two is in use. The last frame is kept in frame_ and handed
 * back until a later one falls due.
 */
#include "engine/camera/FileCamera.h"

#include "engine/camera/BgrPicture.h"
#include "engine/camera/OpenCvLog.h"
#include "engine/camera/VideoIo.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <system_error>

namespace lumora {
namespace {

bool isPictureFile(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char outside ASCII can be.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".bmp";
}

} // namespace

std::vector<std::filesystem::path> pictureFilesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // The error_code forms keep a missing or unreadable folder from throwing; the loop ends and
    // the list holds what was gathered so far.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error) && isPictureFile(it->path())) {
            files.push_back(it->path());
        }
    }
    // Names compare as text, so 10.png comes before 2.png; numbered pictures need leading zeros to
    // play in number order.
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return a.filename().string() < b.filename().string(); });
    return files;
}

FileCamera::FileCamera(std::filesystem::path path) : FileCamera(std::move(path), Options{}) {}

FileCamera::FileCamera(std::filesystem::path path, Options options)
    : path_(std::move(path)), options_(options), info_{"file:" + path_.string(), false} {}

// Defined here, where VideoReader is a complete type, because unique_ptr needs that to delete it.
FileCamera::~FileCamera() = default;

bool FileCamera::open() {
    close();
    fps_ = options_.fps > 0 ? options_.fps : 30;
    std::error_code error;
    open_ = std::filesystem::is_directory(path_, error) ? openFolder() : openVideo();
    return open_;
}

bool FileCamera::openFolder() {
    pictures_ = pictureFilesIn(path_);
    if (pictures_.empty()) {
        Log::error("camera " + info_.name + ": the folder holds no pictures (png, jpg, bmp)");
        return false;
    }
    return true;
}

bool FileCamera::openVideo() {
    silenceOpenCvLog();
    VideoIo* io = videoIo();
    video_ = io != nullptr ? io->openFile(path_.string()) : nullptr;
    if (video_ == nullptr) {
        Log::error("camera " + info_.name + ": cannot open the video (a missing file, or a format without a decoder)");
        return false;
    }
    const double own = video_->framesPerSecond();
    if (own > 0 && std::isfinite(own)) {
        fps_ = own;
    }
    videoNext_ = 0;
    return true;
}

void FileCamera::close() {
    open_ = false;
    started_ = false;
    finished_ = false;
    video_.reset();
    pictures_.clear();
    frame_ = {};
}

cv::Mat FileCamera::read(std::uint64_t index) {
    if (!video_) {
        const auto& file = pictures_[static_cast<std::size_t>(index)];
        VideoIo* io = videoIo();
        cv::Mat picture =
            io != nullptr ? toBgrPicture(io->readPicture(file.string(), PictureColours::AsStored)) : cv::Mat();
        if (picture.empty()) {
            Log::warning("camera " + info_.name + ": cannot read " + file.filename().string());
        }
        return picture;
    }
    // The reader only goes forwards, so an earlier frame means reopening the video and decoding
    // from the start.
    if (index + 1 < videoNext_ && !openVideo()) {
        return {};
    }
    cv::Mat picture;
    while (videoNext_ <= index) {
        picture = cv::Mat(); // a new buffer: a frame handed out is never written again
        if (!video_->read(picture)) {
            return {};
        }
        ++videoNext_;
    }
    return toBgrPicture(picture);
}

CameraFrame FileCamera::latestFrame(double now) {
    if (!open_) {
        return {};
    }
    if (!started_) {
        started_ = true;
        startTime_ = now;
    }
    // The small addend keeps rounding from holding a frame back: a product of 2.9999999 counts as
    // step 3. At 30 fps, 0.05 s gives 1.5, so step 1.
    const auto due = static_cast<std::uint64_t>(std::floor(std::max(0.0, now - startTime_) * fps_ + 1e-6));
    std::uint64_t index = due;
    if (!pictures_.empty()) {
        const std::uint64_t count = pictures_.size();
        index = options_.loop ? due % count : std::min(due, count - 1);
    }
    // A looping recording sends a new frame at every step, even when it holds one picture.
    if (!frame_.empty() && ((options_.loop ? due : index) == shownPosition_ || finished_)) {
        return frame_;
    }
    cv::Mat picture = read(index);
    // videoNext_ above 0 means at least one frame was decoded, which also keeps the remainder
    // below from dividing by zero.
    if (picture.empty() && video_ && videoNext_ > 0) {
        // The video ended: videoNext_ frames in all.
        if (!options_.loop) {
            finished_ = true;
            return frame_;
        }
        index = due % videoNext_;
        picture = openVideo() ? read(index) : cv::Mat();
    }
    if (picture.empty()) {
        return frame_;
    }
    shownPosition_ = options_.loop ? due : index;
    // The time is when the frame fell due, not when it was asked for: step 1 at 30 fps is stamped
    // startTime_ + 0.033 s.
    frame_ = {picture, startTime_ + static_cast<double>(shownPosition_) / fps_, frame_.number + 1};
    finished_ = !options_.loop && !pictures_.empty() && index + 1 == pictures_.size();
    return frame_;
}

} // namespace lumora
