#include "engine/camera/CameraFeed.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

#include <opencv2/imgproc.hpp>

namespace lumora {

CameraFeed::CameraFeed(Engine& engine, std::unique_ptr<CameraSource> source)
    : engine_(engine), source_(std::move(source)) {}

CameraFeed::~CameraFeed() {
    if (source_ && source_->isOpen()) {
        source_->close();
    }
}

std::vector<CameraInfo> CameraFeed::cameras() const {
    if (!source_) {
        return {};
    }
    return {source_->info()};
}

double CameraFeed::now() const {
    return engine_.time().realTime;
}

void CameraFeed::hold() {
    if (holders_++ > 0) {
        return;
    }
    lastNews_ = now();
    fetchedInFrame_ = 0;
    openFailed_ = source_ == nullptr || !source_->open();
    if (source_ == nullptr) {
        Log::info("camera: none chosen");
    } else if (!openFailed_) {
        Log::info("camera: " + source_->name() + " opened");
    }
}

void CameraFeed::release() {
    if (holders_ == 0 || --holders_ > 0) {
        return;
    }
    if (source_ && source_->isOpen()) {
        source_->close();
    }
    frame_ = {};
}

void CameraFeed::fetch() {
    if (fetchedInFrame_ == engine_.time().frame) {
        return;
    }
    fetchedInFrame_ = engine_.time().frame;
    if (!held() || openFailed_) {
        return;
    }
    CameraFrame latest = source_->latestFrame(now());
    if (latest.number != frame_.number && !latest.empty()) {
        lastNews_ = now();
        frame_ = std::move(latest);
    }
}

const CameraFrame& CameraFeed::frame() {
    fetch();
    return frame_;
}

std::shared_ptr<Texture> CameraFeed::texture() {
    fetch();
    auto* renderer = engine_.findService<Renderer>();
    if (renderer == nullptr || frame_.empty() || frame_.image.empty()) {
        return texture_;
    }
    if (textureNumber_ == frame_.number && texture_) {
        return texture_;
    }
    const cv::Mat& bgr = frame_.image;
    rgba_.resize(bgr.total() * 4);
    cv::Mat rgba(bgr.rows, bgr.cols, CV_8UC4, rgba_.data());
    cv::cvtColor(bgr, rgba, cv::COLOR_BGR2RGBA);
    if (texture_ && texture_->width() == bgr.cols && texture_->height() == bgr.rows) {
        renderer->updateTexture(*texture_, rgba_);
    } else {
        texture_ = renderer->createTexture(bgr.cols, bgr.rows, rgba_, "camera");
    }
    textureNumber_ = frame_.number;
    return texture_;
}

bool CameraFeed::failed() {
    fetch();
    return held() && (openFailed_ || now() - lastNews_ >= kSilenceLimit);
}

} // namespace lumora
