#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipBinding.h"
#include "engine/core/Component.h"
#include "engine/data/TypeTable.h"

#include <memory>
#include <string>
#include <vector>

namespace lumora {

// Plays one clip at a time on its object: the default clip, or one of its list by name. Clips
// advance in game time once per frame while the component is enabled; a clip that does not loop
// stops on its last frame. With playAutomatically the default clip starts from its beginning
// each time the component is enabled.
class SimpleAnimation : public Component {
public:
    std::shared_ptr<AnimationClip> clip;
    std::vector<std::shared_ptr<AnimationClip>> clips;
    bool playAutomatically = true;

    // From the start, showing its first frame at once; nothing (and a log line) without a clip.
    void play();
    // The default clip or a listed one, by its name.
    void play(const std::string& name);
    // Stays on the frame shown.
    void stop();
    bool isPlaying() const { return playing_; }
    bool isPlaying(const std::string& name) const;

    void onEnabled() override;
    // Advances after the frame's input and before routines (the per-frame pass).
    void onFrame() override;

    static void describe(TypeTable<SimpleAnimation>& t) {
        t.field("clip", &SimpleAnimation::clip)
            .field("clips", &SimpleAnimation::clips)
            .field("playAutomatically", &SimpleAnimation::playAutomatically)
            .call("play", &SimpleAnimation::play)
            .call("stop", &SimpleAnimation::stop);
    }

private:
    void start(std::shared_ptr<const AnimationClip> playing);

    ClipBinding binding_;
    double elapsed_ = 0;
    bool playing_ = false;
};

} // namespace lumora
