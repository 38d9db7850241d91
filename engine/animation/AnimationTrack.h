#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vec3.h"

#include <array>
#include <string>
#include <vector>

namespace lumora {

// What a track drives on its target object. Transform values are three numbers; a colour is
// four and goes to the object's ColorTarget (a sprite, a mesh, any component that offers one).
enum class AnimatedProperty { LocalPosition, LocalEulerAngles, LocalScale, Color };

// One keyframe: a time in seconds from the clip's start and the value there (unused channels 0).
struct Keyframe {
    float time = 0;
    std::array<float, 4> value{};
};

// The keyframes of one property of one object, interpolated linearly and held flat before the
// first key and after the last.
class AnimationTrack {
public:
    // Under the animated object: "" for the object itself, "Body/Head" for a descendant.
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    // Times never go down (the loader checks).
    std::vector<Keyframe> keys;

    std::array<float, 4> sample(float time) const;
    Vec3 sampleVector(float time) const;
    Color sampleColor(float time) const;
    float lastTime() const { return keys.empty() ? 0 : keys.back().time; }
};

} // namespace lumora
