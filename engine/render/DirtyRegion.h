#pragma once

#include "engine/render/PixelBox.h"

#include <cstddef>
#include <vector>

namespace lumora {

// The part of a frame to draw again: a few boxes that do not overlap. Boxes that meet are
// merged, and past a handful the two that waste least when joined become one, so replaying
// the frame's commands once per box stays cheap.
class DirtyRegion {
public:
    void clear() { boxes_.clear(); }
    void add(const PixelBox& box);
    const std::vector<PixelBox>& boxes() const { return boxes_; }
    bool empty() const { return boxes_.empty(); }
    long long area() const;

    static constexpr std::size_t maxBoxes = 8;

private:
    void mergeClosestPair();

    std::vector<PixelBox> boxes_;
};

} // namespace lumora
