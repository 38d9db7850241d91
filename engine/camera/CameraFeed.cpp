/*
 * Shares one open camera among any number of holders and gives each reader in an engine frame the
 * same picture. hold() and release() count holders and open or close the source when the count
 * leaves or reaches zero. frame(), texture() and failed() all go through fetch(), which asks the
 * source at most once per engine frame and notes when a new picture came; failed() measures
 * silence from that time.
 */
#include "engine/camera/CameraFeed.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace lumora {

namespace {
std::vector<std::unique_ptr<CameraSource>> oneOrNone(std::unique_ptr<CameraSource> source) {
    std::vector<std::unique_ptr<CameraSource>> sources;
    if (source) {
        sources.push_back(std::move(source));
    }
    return sources;
}
} // namespace

CameraFeed::CameraFeed(Engine& engine, std::unique_ptr<CameraSource> source)
    : CameraFeed(engine, oneOrNone(std::move(source))) {}

CameraFeed::CameraFeed(Engine& engine, std::vector<std::unique_ptr<CameraSource>> sources)
    : engine_(engine), sources_(std::move(sources)) {
    // With nulls gone, cameras() and use() can call each source without testing it.
    std::erase(sources_, nullptr);
    source_ = sources_.empty() ? nullptr : sources_.front().get();
}

CameraFeed::~CameraFeed() { close(); }

std::vector<CameraInfo> CameraFeed::cameras() const {
    std::vector<CameraInfo> infos;
    for (const auto& source : sources_) {
        infos.push_back(source->info());
    }
    return infos;
}

bool CameraFeed::use(const std::string& name) {
    const auto found = std::find_if(sources_.begin(), sources_.end(),
                                    [&name](const auto& source) { return source->name() == name; });
    if (found == sources_.end()) {
        return false;
    }
    if (found->get() == source_) {
        return true;
    }
    // close() leaves the holder count alone, so existing holds carry over to the new camera. When
    // nothing holds the feed, the new camera waits for the next hold().
    const bool reopen = held();
    close();
    source_ = found->get();
    if (reopen) {
        open();
    }
    return true;
}

double CameraFeed::now() const {
    return engine_.time().realTime;
}

void CameraFeed::hold() {
    if (holders_++ > 0) {
        return;
    }
    open();
}

void CameraFeed::open() {
    // Silence is counted from the opening, so a slow camera gets the full limit to send its first
    // picture.
    lastNews_ = now();
    // Forgets the fetch already made this frame, so a camera switched in mid-frame can be asked at
    // once.
    fetchedInFrame_ = 0;
    openFailed_ = source_ == nullptr || !source_->open();
    if (source_ == nullptr) {
        Log::info("camera: none chosen");
    } else if (!openFailed_) {
        Log::info("camera: " + source_->name() + " opened");
    }
}

void CameraFeed::release() {
    // A release without a matching hold is ignored, so the count cannot go negative.
    if (holders_ == 0 || --holders_ > 0) {
        return;
    }
    close();
}

void CameraFeed::close() {
    if (source_ && source_->isOpen()) {
        source_->close();
    }
    frame_ = {};
    textureNumber_ = 0; // another camera numbers its frames afresh
}

void CameraFeed::fetch() {
    if (fetchedInFrame_ == engine_.time().frame) {
        return;
    }
    fetchedInFrame_ = engine_.time().frame;
    // openFailed_ is also set when there is no source, so source_ is not null below this test.
    if (!held() || openFailed_) {
        return;
    }
    CameraFrame latest = source_->latestFrame(now());
    // A source may hand out the same picture again; only a different, non-empty one counts as news
    // and replaces the frame.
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
        // close() does not clear texture_, so after a camera switch the last texture is returned
        // until the new camera's first picture.
        return texture_;
    }
    if (textureNumber_ == frame_.number && texture_) {
        return texture_;
    }
    const cv::Mat& bgr = frame_.image;
    rgba_.resize(bgr.total() * 4);
    // This Mat wraps rgba_ rather than owning memory. Its size and type already match the result,
    // so cvtColor writes straight into the vector.
    cv::Mat rgba(bgr.rows, bgr.cols, CV_8UC4, rgba_.data());
    cv::cvtColor(bgr, rgba, cv::COLOR_BGR2RGBA);
    if (texture_ && texture_->width() == bgr.cols && texture_->height() == bgr.rows) {
        renderer->updateTexture(*texture_, rgba_);
    } else {
        // A change of size needs a new texture; anyone still holding the earlier one keeps it
        // unchanged.
        texture_ = renderer->createTexture(bgr.cols, bgr.rows, rgba_, "camera");
    }
    textureNumber_ = frame_.number;
    return texture_;
}

bool CameraFeed::failed() {
    fetch();
    // With a last picture at 10.0 this turns true at 13.0, and a later picture makes it false
    // again. A failed opening lasts until the camera is opened anew.
    return held() && (openFailed_ || now() - lastNews_ >= kSilenceLimit);
}

} // namespace lumora
