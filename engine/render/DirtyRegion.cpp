/*
 * Keeps a set of pixel boxes free of overlap as boxes are added. A new box swallows the stored
 * boxes it meets; when the set outgrows maxBoxes, mergeClosestPair joins two and feeds the result
 * back into add.
 */
#include "engine/render/DirtyRegion.h"

#include <limits>

namespace lumora {

void DirtyRegion::add(const PixelBox& box) {
    if (box.empty()) {
        return;
    }
    PixelBox grown = box;
    // Whatever it meets joins it; the joined box may meet others, so look again.
    for (bool merged = true; merged;) {
        merged = false;
        for (auto it = boxes_.begin(); it != boxes_.end(); ++it) {
            if (!it->intersect(grown).empty() || it->contains(grown)) {
                grown = grown.unite(*it);
                boxes_.erase(it);
                merged = true;
                break;
            }
        }
    }
    boxes_.push_back(grown);
    if (boxes_.size() > maxBoxes) {
        mergeClosestPair();
    }
}

long long DirtyRegion::area() const {
    long long total = 0;
    for (const PixelBox& box : boxes_) {
        total += box.area();
    }
    return total;
}

void DirtyRegion::mergeClosestPair() {
    std::size_t bestA = 0;
    std::size_t bestB = 1;
    long long leastWaste = std::numeric_limits<long long>::max();
    for (std::size_t a = 0; a < boxes_.size(); ++a) {
        for (std::size_t b = a + 1; b < boxes_.size(); ++b) {
            // The waste is the area only the union covers: two 10x10 boxes in a row with a gap of
            // 10 cost 300 - 200 = 100.
            const long long waste = boxes_[a].unite(boxes_[b]).area() - boxes_[a].area() - boxes_[b].area();
            if (waste < leastWaste) {
                leastWaste = waste;
                bestA = a;
                bestB = b;
            }
        }
    }
    const PixelBox joined = boxes_[bestA].unite(boxes_[bestB]);
    // bestB is above bestA, so erasing it first keeps bestA's index valid.
    boxes_.erase(boxes_.begin() + static_cast<std::ptrdiff_t>(bestB));
    boxes_.erase(boxes_.begin() + static_cast<std::ptrdiff_t>(bestA));
    // The union may meet other boxes, so it goes through add. Seven boxes are left of nine, so
    // this cannot overflow again.
    add(joined);
}

} // namespace lumora
