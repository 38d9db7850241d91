/*
 * Plays a clip by adding up game time and applying the pose for it each frame. Both play overloads
 * end in start, which binds the clip, resets the time and sets playing_; onFrame does nothing
 * unless that flag is set. Stopping clears only the flag, so the binding and the last pose remain.
 */
#include "engine/animation/SimpleAnimation.h"

#include "engine/animation/AnimationActivity.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace lumora {

void SimpleAnimation::play() {
    if (!clip) {
        Log::warning("SimpleAnimation::play on " + object().path() + ": no default clip");
        return;
    }
    start(clip);
}

// The default clip is tried first, so it wins over a listed clip of the same name; among listed
// ones the first match wins.
void SimpleAnimation::play(const std::string& name) {
    if (clip && clip->name == name) {
        start(clip);
        return;
    }
    for (const auto& c : clips) {
        if (c && c->name == name) {
            start(c);
            return;
        }
    }
    Log::warning("SimpleAnimation::play on " + object().path() + ": no clip \"" + name + "\"");
}

// Binds afresh even when the same clip is already playing, so a replay looks its objects up again.
void SimpleAnimation::start(std::shared_ptr<const AnimationClip> playing) {
    binding_.bind(std::move(playing), object());
    elapsed_ = 0;
    playing_ = true;
    binding_.apply(0);
}

void SimpleAnimation::stop() {
    playing_ = false;
}

bool SimpleAnimation::isPlaying(const std::string& name) const {
    return playing_ && binding_.clip() != nullptr && binding_.clip()->name == name;
}

void SimpleAnimation::onEnabled() {
    if (playAutomatically && clip) {
        play();
    }
}

void SimpleAnimation::onFrame() {
    const AnimationClip* playing = binding_.clip();
    if (!playing_ || playing == nullptr) {
        return;
    }
    elapsed_ += engine().time().deltaTime;
    binding_.apply(playing->timeAt(elapsed_));
    // Tested after the pose is applied, so the end is shown before playback stops: with length 1,
    // a step from 0.99 to 1.01 still writes its pose.
    if (!playing->loop && elapsed_ >= playing->length) {
        playing_ = false;
    }
    // Also reached on the frame that ends the clip, since that frame wrote a pose too.
    if (auto* activity = engine().findService<AnimationActivity>()) {
        activity->markFrame(engine().time().frame);
    }
}

} // namespace lumora
