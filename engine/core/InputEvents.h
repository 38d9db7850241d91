#pragma once

#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"

#include <string>

namespace lumora {

class SceneObject;

// A pointer (mouse or touch) in screen units: origin at the bottom-left, y up.
struct PointerEvent {
    int pointerId = 0;
    Vec2 position;
    Vec2 delta;     // movement since the last drag step
    Vec2 pressPosition;
    SceneObject* target = nullptr;
    // A drag or press cut off (input switched off), not ended by a release.
    bool cancelled = false;
};

// A trigger contact between two colliders, reported to the components of both objects.
struct Contact {
    SceneObject* other = nullptr;
    std::string otherTag;
    bool is3D = false;
};

} // namespace lumora
