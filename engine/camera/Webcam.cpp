/*
 * Lists the machine's V4L2 capture nodes and reads one of them on a thread of its own. The thread
 * converts each picture and stores it in latest_ with its capture instant and a running number,
 * and latestFrame copies that under the same mutex. Closing sets stop_ and joins, so the thread is
 * gone before the members it uses through its captured pointer.
 */
#include "engine/camera/Webcam.h"

#include "engine/camera/BgrPicture.h"
#include "engine/camera/OpenCvLog.h"
#include "engine/camera/VideoIo.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <linux/videodev2.h>
#include <memory>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>

namespace lumora {
namespace {

// The device's name when it captures video, nothing otherwise.
std::string captureDeviceName(const std::string& node) {
    const int fd = ::open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return {};
    }
    v4l2_capability caps{};
    const bool queried = ::ioctl(fd, VIDIOC_QUERYCAP, &caps) == 0;
    ::close(fd);
    // The capabilities field covers the whole device, while device_caps covers this node alone
    // when the driver fills it in. Only the latter tells a webcam's metadata node from its capture
    // node.
    const std::uint32_t kinds = (caps.capabilities & V4L2_CAP_DEVICE_CAPS) != 0U ? caps.device_caps : caps.capabilities;
    if (!queried || (kinds & (V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_VIDEO_CAPTURE_MPLANE)) == 0U) {
        return {};
    }
    const auto* card = reinterpret_cast<const char*>(caps.card);
    // The name sits in a fixed array, so the scan for its end stops at the array's size.
    return {card, strnlen(card, sizeof caps.card)};
}

// How long a read may fail in a row before the capture thread reopens the device.
constexpr int kFailuresBeforeReopen = 30;

} // namespace

std::vector<WebcamDevice> listWebcams() {
    std::vector<WebcamDevice> devices;
    std::error_code error;
    for (std::filesystem::directory_iterator it("/dev", error), end; !error && it != end; it.increment(error)) {
        const std::string file = it->path().filename().string();
        // Accepts "video" followed by one to seven digits, which keeps the number below within an
        // int: video0 passes, plain video does not.
        if (file.rfind("video", 0) != 0 || file.size() == 5 || file.size() > 12 ||
            !std::all_of(file.begin() + 5, file.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) {
            continue;
        }
        WebcamDevice device;
        device.info.name = captureDeviceName(it->path().string());
        device.info.frontFacing = true;
        device.index = std::stoi(file.substr(5));
        if (!device.info.name.empty()) {
            devices.push_back(std::move(device));
        }
    }
    // Directory order is unspecified. Comparing numbers puts video2 before video10, which
    // comparing names would not.
    std::sort(devices.begin(), devices.end(), [](const auto& a, const auto& b) { return a.index < b.index; });
    return devices;
}

Webcam::Webcam(WebcamDevice device) : device_(std::move(device)) {}

Webcam::~Webcam() {
    close();
}

bool Webcam::open() {
    close();
    silenceOpenCvLog();
    VideoIo* io = videoIo();
    std::unique_ptr<VideoReader> capture = io != nullptr ? io->openDevice(device_.index) : nullptr;
    if (capture == nullptr) {
        Log::error("camera " + device_.info.name + " (/dev/video" + std::to_string(device_.index) +
                   "): cannot be opened (in use, unplugged, or no permission)");
        return false;
    }
    {
        std::lock_guard lock(mutex_);
        // Number 0 makes latestFrame return an empty frame until the new thread delivers, instead
        // of a picture from the previous session.
        latest_ = {};
    }
    stop_ = false;
    thread_ = std::thread([this, io, capture = std::move(capture)]() mutable {
        int failures = 0;
        while (!stop_) {
            cv::Mat picture; // a new buffer each time: a picture handed out is never written again
            if (capture == nullptr || !capture->read(picture) || picture.empty()) {
                // A device that stops sending is reported by the silence check; keep trying quietly.
                if (++failures % kFailuresBeforeReopen == 0) {
                    capture.reset(); // the device is free before it is opened again
                    capture = io->openDevice(device_.index);
                }
                // The pause keeps failing reads from spinning. Thirty pauses of 33 ms put a reopen
                // about one second into an outage, plus the time the reads take; failures keep
                // counting afterwards, so the next attempt comes at 60.
                std::this_thread::sleep_for(std::chrono::milliseconds(33));
                continue;
            }
            failures = 0;
            picture = toBgrPicture(picture);
            if (picture.empty()) {
                continue;
            }
            std::lock_guard lock(mutex_);
            latest_ = {std::move(picture), std::chrono::steady_clock::now(), latest_.number + 1};
        }
    });
    return true;
}

void Webcam::close() {
    if (!thread_.joinable()) {
        return;
    }
    stop_ = true;
    thread_.join();
}

CameraFrame Webcam::latestFrame(double now) {
    Shot shot;
    {
        std::lock_guard lock(mutex_);
        shot = latest_;
    }
    if (shot.number == 0) {
        return {};
    }
    // Put the capture instant on the caller's clock: now, less the picture's age.
    const double age = std::chrono::duration<double>(std::chrono::steady_clock::now() - shot.taken).count();
    return {shot.image, now - age, shot.number};
}

} // namespace lumora
