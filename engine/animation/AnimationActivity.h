#pragma once

#include <cstdint>

namespace lumora {

// Whether an animation moved something in a given frame: a window loop that sleeps while
// nothing is due asks it, so a playing clip keeps frames coming. An engine service.
class AnimationActivity {
public:
    void markFrame(std::uint64_t frame) { lastFrame_ = frame; }
    bool movedInFrame(std::uint64_t frame) const { return frame != 0 && lastFrame_ == frame; }

private:
    std::uint64_t lastFrame_ = 0;
};

} // namespace lumora
