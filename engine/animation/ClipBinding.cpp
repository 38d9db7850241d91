/*
 * Looks up the objects a clip's tracks drive once, in bind, then samples the tracks and writes the
 * values to those objects on each apply. The two lists run in parallel: entry i of targets_
 * belongs to track i of the clip, so the clip's track list must not change while it is bound.
 */
#include "engine/animation/ClipBinding.h"

#include "engine/core/ColorTarget.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace lumora {

void ClipBinding::bind(std::shared_ptr<const AnimationClip> clip, SceneObject& root) {
    clip_ = std::move(clip);
    targets_.clear();
    if (!clip_) {
        return;
    }
    for (const AnimationTrack& track : clip_->tracks) {
        // Added before any lookup, so a track skipped below still takes its slot: if track 0 finds
        // no object, targets_[1] still belongs to track 1.
        Target& target = targets_.emplace_back();
        SceneObject* object = track.path.empty() ? &root : root.findChild(track.path);
        if (object == nullptr) {
            Log::warning("animation " + clip_->name + ": no object \"" + track.path + "\" under " +
                         root.path());
            continue;
        }
        target.object = object->handle();
        if (track.property != AnimatedProperty::Color) {
            continue;
        }
        target.color = object->getComponent<ColorTarget>();
        if (target.color == nullptr) {
            Log::warning("animation " + clip_->name + ": " + object->path() +
                         " has nothing whose colour it can set");
            continue;
        }
        // The colour target is kept as a raw pointer, so the handle of the component behind it is
        // stored to tell apply whether the pointer may still be used.
        target.colorOwner = dynamic_cast<Component*>(target.color)->handle();
    }
}

void ClipBinding::clear() {
    clip_.reset();
    targets_.clear();
}

void ClipBinding::apply(float clipTime) const {
    if (!clip_) {
        return;
    }
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        const AnimationTrack& track = clip_->tracks[i];
        SceneObject* object = targets_[i].object.get();
        if (object == nullptr) {
            continue;
        }
        switch (track.property) {
        case AnimatedProperty::LocalPosition:
            object->setLocalPosition(track.sampleVector(clipTime));
            break;
        case AnimatedProperty::LocalEulerAngles:
            object->setLocalEulerAngles(track.sampleVector(clipTime));
            break;
        case AnimatedProperty::LocalScale:
            object->setLocalScale(track.sampleVector(clipTime));
            break;
        case AnimatedProperty::Color:
            // Test the handle before touching the pointer; it is also unset when bind found no
            // colour target.
            if (targets_[i].colorOwner) {
                targets_[i].color->setColor(track.sampleColor(clipTime));
            }
            break;
        }
    }
}

} // namespace lumora
