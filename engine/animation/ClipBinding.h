#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/core/Handle.h"

#include <memory>
#include <vector>

namespace lumora {

class ColorTarget;
class Component;
class SceneObject;

// A clip's tracks tied to the objects they drive under one animated object. Targets are looked
// up once when bound; a path that names no object (or a colour track on an object without a
// ColorTarget) is reported once and skipped. Applying a pose writes every track at one clip time.
class ClipBinding {
public:
    void bind(std::shared_ptr<const AnimationClip> clip, SceneObject& root);
    void clear();
    const AnimationClip* clip() const { return clip_.get(); }
    void apply(float clipTime) const;

private:
    struct Target {
        Handle<SceneObject> object;
        Handle<Component> colorOwner;
        ColorTarget* color = nullptr;
    };

    std::shared_ptr<const AnimationClip> clip_;
    std::vector<Target> targets_; // one per track, same order
};

} // namespace lumora
