#include "engine/tracking/TrackingStage.h"

#include "engine/tracking/ImageTracking.h"

#include <algorithm>

namespace lumora {

void TrackingStage::add(ImageTracking& tracking) { trackers_.push_back(&tracking); }

void TrackingStage::remove(ImageTracking& tracking) { std::erase(trackers_, &tracking); }

void TrackingStage::run() {
    // A tracker may switch scenes or disable another while it runs: walk a copy, skip the removed.
    const auto now = trackers_;
    for (ImageTracking* t : now) {
        if (std::find(trackers_.begin(), trackers_.end(), t) != trackers_.end()) {
            t->track();
        }
    }
}

} // namespace lumora
