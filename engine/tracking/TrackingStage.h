#pragma once

#include <vector>

namespace lumora {

class ImageTracking;

// The enabled trackers, run in the order they were enabled in the frame's tracking stage.
class TrackingStage {
public:
    void add(ImageTracking& tracking);
    void remove(ImageTracking& tracking);
    void run();

private:
    std::vector<ImageTracking*> trackers_;
};

} // namespace lumora
