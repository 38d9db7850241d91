#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/TypeTable.h"
#include "engine/tracking/ImageTracker.h"

#include <memory>
#include <string>
#include <vector>

namespace lumora {

class SceneObject;

// One page the tracker looks for and the scene object shown on it.
struct TrackedTarget {
    std::string picture;          // resource path of the page's picture
    float width = 1;              // its printed width in scene units
    Handle<SceneObject> object;   // active, on the page's pose, while the page is found

    static void describe(TypeTable<TrackedTarget>& t) {
        t.field("picture", &TrackedTarget::picture).field("width", &TrackedTarget::width).field("object", &TrackedTarget::object);
    }
};

// The AR camera's tracker: on the object with the AR camera, it follows the app camera's picture,
// shows each target's object while its page is found, keeps that object (and so its children) on
// the page every frame in front of this camera, and hides it when the page is lost. The camera's
// field of view is set from the lens. It runs in the frame's tracking stage, before input, so taps
// and drags see this frame's pose. The page's object has the page in its x-y plane, x to the
// page's right, y up it, its front facing -z (towards the camera), like a quad's picture.
class ImageTracking : public Component {
public:
    std::vector<TrackedTarget> targets;
    float verticalFieldOfView = 50; // of the camera's whole picture, degrees

    // The target whose page is found, by index into targets; -1 when none.
    int foundTarget() const { return found_; }
    const TrackResult* lastResult() const { return tracker_ ? &tracker_->result() : nullptr; }

    void onEnabled() override;
    void onDisabled() override;
    // Called by the tracking stage each frame.
    void track();

    static void describe(TypeTable<ImageTracking>& t) {
        t.field("targets", &ImageTracking::targets).field("verticalFieldOfView", &ImageTracking::verticalFieldOfView);
    }

private:
    void build();
    void show(int target);
    void place(const TrackResult& result);
    void fitFieldOfView(cv::Size frame);

    std::unique_ptr<ImageTracker> tracker_;
    std::vector<int> bindingOf_; // tracker target index -> index into targets
    std::uint64_t lastFrame_ = 0;
    int found_ = -1;
    bool holding_ = false;
};

} // namespace lumora
