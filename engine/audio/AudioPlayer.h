#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/VoiceId.h"
#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace lumora {

template <typename T>
class TypeTable;

// A sound player on a scene object, over the engine's AudioOutput. Deactivating its object or
// disabling it stops what it plays; a switched-off player plays nothing. A headless run is
// silent but keeps each clip's time, so "wait the clip's length" behaves the same.
class AudioPlayer : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    float volume = 1;
    bool playOnAwake = false; // starts the clip the first time the player is enabled

    // Plays `clip` from its start, stopping what this player played before.
    void play();
    void setClip(std::shared_ptr<AudioClip> newClip) { clip = std::move(newClip); }
    // Plays a clip once over whatever is playing (feedback sounds).
    void playOneShot(const std::shared_ptr<AudioClip>& once, float oneShotVolume = 1);
    void stop();
    // The main clip is playing (one-shots don't count).
    bool isPlaying() const;
    // A one-shot of this player is still sounding.
    bool isPlayingOneShot() const;
    double time() const;

    void onEnabled() override;
    void onDisabled() override { stop(); }

    template <typename T>
    static void describe(TypeTable<T>& t) {
        t.field("clip", &AudioPlayer::clip)
            .field("loop", &AudioPlayer::loop)
            .field("volume", &AudioPlayer::volume)
            .field("playOnAwake", &AudioPlayer::playOnAwake)
            .call("play", &AudioPlayer::play)
            .call("stop", &AudioPlayer::stop);
    }

private:
    VoiceId voice_;
    std::vector<VoiceId> oneShots_;
    bool awakePlayed_ = false;
};

} // namespace lumora
