#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/VoiceId.h"
#include "engine/core/Component.h"
#include "engine/data/TypeTable.h"

#include <memory>

namespace lumora::app {

// A sound player on a scene object, over the engine's AudioOutput service. Disabling the
// component or its object stops it; a headless run is silent but keeps the clip's time.
class AudioPlayer : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    float volume = 1;
    // Starts the clip when the component is first enabled.
    bool playOnAwake = false;

    void play();
    void stop();
    bool isPlaying() const;

    void onEnabled() override;
    void onDisabled() override { stop(); }

    static void describe(TypeTable<AudioPlayer>& t) {
        t.field("clip", &AudioPlayer::clip)
            .field("loop", &AudioPlayer::loop)
            .field("volume", &AudioPlayer::volume)
            .field("playOnAwake", &AudioPlayer::playOnAwake)
            .call("play", &AudioPlayer::play)
            .call("stop", &AudioPlayer::stop);
    }

private:
    VoiceId voice_;
    bool awakePlayed_ = false;
};

} // namespace lumora::app
