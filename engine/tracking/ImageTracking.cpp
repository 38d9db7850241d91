/*
 * Puts scene objects on the pages seen by the camera. While enabled, the component is listed with
 * the TrackingStage and holds the CameraFeed; each new picture goes through the tracker, whose
 * result picks the object to show and where it stands relative to this object. The tracker counts
 * only the pictures that loaded, so bindingOf_ leads from its indices back to `targets`. At most
 * one page's object is shown at a time, the one found_ names.
 */
#include "engine/tracking/ImageTracking.h"

#include "engine/camera/CameraFeed.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tracking/TrackingStage.h"

#include <cmath>

namespace lumora {
namespace {
// A rotation matrix as a unit quaternion.
Quat quatOf(const cv::Matx33d& m) {
    // Each branch takes the root for a component that is well away from zero, since the others are
    // divided by it. A half turn about x, diag(1, -1, -1), has trace -1: the first branch would
    // divide by zero, while the second gets s = 4, x = 1 and w = y = z = 0.
    const double trace = m(0, 0) + m(1, 1) + m(2, 2);
    double x;
    double y;
    double z;
    double w;
    if (trace > 0) {
        const double s = std::sqrt(trace + 1.0) * 2;
        w = 0.25 * s;
        x = (m(2, 1) - m(1, 2)) / s;
        y = (m(0, 2) - m(2, 0)) / s;
        z = (m(1, 0) - m(0, 1)) / s;
    } else if (m(0, 0) > m(1, 1) && m(0, 0) > m(2, 2)) {
        const double s = std::sqrt(1.0 + m(0, 0) - m(1, 1) - m(2, 2)) * 2;
        w = (m(2, 1) - m(1, 2)) / s;
        x = 0.25 * s;
        y = (m(0, 1) + m(1, 0)) / s;
        z = (m(0, 2) + m(2, 0)) / s;
    } else if (m(1, 1) > m(2, 2)) {
        const double s = std::sqrt(1.0 + m(1, 1) - m(0, 0) - m(2, 2)) * 2;
        w = (m(0, 2) - m(2, 0)) / s;
        x = (m(0, 1) + m(1, 0)) / s;
        y = 0.25 * s;
        z = (m(1, 2) + m(2, 1)) / s;
    } else {
        const double s = std::sqrt(1.0 + m(2, 2) - m(0, 0) - m(1, 1)) * 2;
        w = (m(1, 0) - m(0, 1)) / s;
        x = (m(0, 2) + m(2, 0)) / s;
        y = (m(1, 2) + m(2, 1)) / s;
        z = 0.25 * s;
    }
    return Quat{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), static_cast<float>(w)}.normalized();
}

// The tracker's axes have y down (camera and page); the engine's have y up. Flipping y on both
// sides turns one into the other: R' = F R F, t' = F t with F = diag(1, -1, 1).
const cv::Matx33d flipY(1, 0, 0, 0, -1, 0, 0, 0, 1);
} // namespace

void ImageTracking::onEnabled() {
    if (auto* stage = engine().findService<TrackingStage>()) {
        stage->add(*this);
    }
    if (auto* feed = engine().findService<CameraFeed>()) {
        feed->hold();
        // Remembered so that onDisabled() releases the feed only if it was held here.
        holding_ = true;
    }
    // Every page's object waits hidden until its page is found.
    found_ = -1;
    // Not done through show(-1), which returns at once when found_ is already -1 and hides only
    // the object found_ names.
    for (TrackedTarget& t : targets) {
        if (SceneObject* o = t.object.get()) {
            o->setActive(false);
        }
    }
}

void ImageTracking::onDisabled() {
    if (auto* stage = engine().findService<TrackingStage>()) {
        stage->remove(*this);
    }
    if (holding_) {
        holding_ = false;
        if (auto* feed = engine().findService<CameraFeed>()) {
            feed->release();
        }
    }
    show(-1);
    // The tracker itself is kept, and build() does not run again when the component is next
    // enabled. The order of `targets` must therefore stay as it was when bindingOf_ was filled.
    if (tracker_) {
        tracker_->reset();
    }
}

void ImageTracking::build() {
    std::vector<ImageTarget> pictures;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const TrackedTarget& t = targets[i];
        const auto file = engine().resources().locate(t.picture, {".png", ".jpg"});
        if (!file) {
            Log::error("ImageTracking on " + object().name() + ": target picture " + t.picture + " not found");
            continue;
        }
        try {
            // load() may throw, so the binding is added only after it, keeping both lists the same
            // length. If the second of three pictures fails, bindingOf_ is {0, 2} and the
            // tracker's target 1 means targets[2].
            pictures.push_back(ImageTarget::load(*file, t.width));
            bindingOf_.push_back(static_cast<int>(i));
        } catch (const std::exception& e) {
            Log::error("ImageTracking on " + object().name() + ": " + e.what());
        }
    }
    TrackerSettings settings;
    // On a virtual clock detection runs in step with the frames, so headless runs repeat exactly.
    settings.inStep = engine().clock().isVirtual();
    settings.defaultVerticalFov = verticalFieldOfView;
    tracker_ = std::make_unique<ImageTracker>(std::move(pictures), settings);
}

void ImageTracking::track() {
    auto* feed = engine().findService<CameraFeed>();
    if (feed == nullptr) {
        return;
    }
    const CameraFrame& frame = feed->frame();
    if (frame.empty() || frame.number == lastFrame_) {
        return; // no new picture: the objects stay where the last one put them
    }
    lastFrame_ = frame.number;
    if (!tracker_) {
        build();
    }
    // The order matters: process() settles the lens that fitFieldOfView() reads, and show() sets
    // found_, which place() uses to pick the object.
    const TrackResult& result = tracker_->process(frame.image, frame.time);
    fitFieldOfView(frame.image.size());
    show(result.target ? bindingOf_[static_cast<std::size_t>(*result.target)] : -1);
    place(result);
}

void ImageTracking::show(int target) {
    if (target == found_) {
        return;
    }
    if (found_ >= 0) {
        if (SceneObject* o = targets[static_cast<std::size_t>(found_)].object.get()) {
            o->setActive(false);
        }
    }
    // Changed between the two steps, so the old page's object is hidden before the new one
    // appears.
    found_ = target;
    if (found_ >= 0) {
        if (SceneObject* o = targets[static_cast<std::size_t>(found_)].object.get()) {
            o->setActive(true);
        }
    }
}

void ImageTracking::place(const TrackResult& result) {
    if (found_ < 0) {
        return;
    }
    SceneObject* page = targets[static_cast<std::size_t>(found_)].object.get();
    if (page == nullptr) {
        return;
    }
    // A page 0.2 below the camera's axis has y = 0.2 in the tracker and -0.2 here. The rotation is
    // flipped on both sides because one flip alone would make it a mirror image, which no
    // quaternion can hold.
    const cv::Vec3d t = flipY * result.pose.translation;
    const Quat turn = quatOf(flipY * result.pose.rotation * flipY);
    const SceneObject& eye = object();
    // The pose is relative to the camera, so it is carried through this object's own transform.
    // During a short gap the last pose is used again, and the page moves along with the camera.
    page->setPosition(eye.transformPoint(Vec3{static_cast<float>(t[0]), static_cast<float>(t[1]), static_cast<float>(t[2])}));
    page->setRotation(eye.rotation() * turn);
}

void ImageTracking::fitFieldOfView(cv::Size frame) {
    Camera* camera = getComponent<Camera>();
    if (camera == nullptr) {
        return;
    }
    // The background crops the picture to the screen's shape; the view spans what is left of its height.
    const Screen& screen = engine().screen();
    const double screenAspect = screen.height > 0 ? static_cast<double>(screen.width) / screen.height : 0;
    double rows = frame.height;
    // A 640 x 480 picture on a 1920 x 1080 screen keeps its full width and 640 / 1.78 = 360 of its
    // rows, so the view spans 360 rows. On a narrower screen only the sides are cropped and all
    // 480 count, as they do when the screen's height is 0.
    if (screenAspect > static_cast<double>(frame.width) / frame.height) {
        rows = frame.width / screenAspect;
    }
    camera->fieldOfView = static_cast<float>(tracker_->intrinsics().verticalFov(rows));
}

} // namespace lumora
