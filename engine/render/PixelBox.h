#pragma once

#include <algorithm>

namespace lumora {

// A rectangle of whole pixels in SDL's pixel space (origin top-left); right and bottom are exclusive.
struct PixelBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr bool empty() const { return right <= left || bottom <= top; }
    constexpr long long area() const {
        return empty() ? 0 : static_cast<long long>(right - left) * (bottom - top);
    }
    constexpr bool contains(const PixelBox& other) const {
        return !empty() && other.left >= left && other.top >= top && other.right <= right &&
               other.bottom <= bottom;
    }
    constexpr PixelBox intersect(const PixelBox& other) const {
        return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                std::min(bottom, other.bottom)};
    }
    // The smallest box holding both; an empty box adds nothing.
    constexpr PixelBox unite(const PixelBox& other) const {
        if (empty()) {
            return other;
        }
        if (other.empty()) {
            return *this;
        }
        return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                std::max(bottom, other.bottom)};
    }
    constexpr bool operator==(const PixelBox&) const = default;
};

} // namespace lumora
