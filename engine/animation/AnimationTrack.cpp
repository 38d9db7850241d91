/*
 * Evaluates a track at a given time by finding the two keys around it and blending their four
 * channels linearly; the vector and colour forms only repackage that result.
 */
#include "engine/animation/AnimationTrack.h"

#include <algorithm>

namespace lumora {

std::array<float, 4> AnimationTrack::sample(float time) const {
    if (keys.empty()) {
        return {};
    }
    // Finds the first key later than the time. With keys at 0, 1, 1 and 2, time 1 picks the last,
    // so blending starts from the second key at 1.
    const auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                        [](float t, const Keyframe& k) { return t < k.time; });
    if (after == keys.begin()) {
        return keys.front().value;
    }
    if (after == keys.end()) {
        return keys.back().value;
    }
    const Keyframe& a = *(after - 1);
    const Keyframe& b = *after;
    const float t = (time - a.time) / (b.time - a.time); // b.time > a.time: upper_bound skipped equal times
    std::array<float, 4> out{};
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = a.value[i] + (b.value[i] - a.value[i]) * t;
    }
    return out;
}

Vec3 AnimationTrack::sampleVector(float time) const {
    const auto v = sample(time);
    return {v[0], v[1], v[2]};
}

Color AnimationTrack::sampleColor(float time) const {
    const auto v = sample(time);
    return {v[0], v[1], v[2], v[3]};
}

} // namespace lumora
