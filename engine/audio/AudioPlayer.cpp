/*
 * Turns a component's settings into voices on the engine's AudioOutput and keeps their ids, one
 * for the main clip and a list for one-shots. The output is looked up at each call; without one,
 * playing does nothing and the queries answer false or 0.
 */
#include "engine/audio/AudioPlayer.h"

#include "engine/audio/AudioOutput.h"
#include "engine/core/Engine.h"

#include <algorithm>

namespace lumora {
namespace {
AudioOutput* output() { return Engine::exists() ? Engine::current().findService<AudioOutput>() : nullptr; }
} // namespace

void AudioPlayer::onEnabled() {
    if (playOnAwake && !awakePlayed_) {
        // Set even if play() then finds no clip or output, so enabling the player again does not
        // retry.
        awakePlayed_ = true;
        play();
    }
}

void AudioPlayer::play() {
    AudioOutput* out = output();
    if (out == nullptr || clip == nullptr || !isActiveAndEnabled()) {
        return;
    }
    out->stop(voice_);
    voice_ = out->play(clip, loop, volume);
}

void AudioPlayer::playOneShot(const std::shared_ptr<AudioClip>& once, float oneShotVolume) {
    AudioOutput* out = output();
    if (out == nullptr || once == nullptr || !isActiveAndEnabled()) {
        return;
    }
    // Ended one-shots are dropped here, which keeps the list from growing with each sound.
    std::erase_if(oneShots_, [out](VoiceId v) { return !out->isPlaying(v); });
    // The two volumes multiply: 0.5 on a player at 0.5 plays at 0.25.
    oneShots_.push_back(out->play(once, false, oneShotVolume * volume));
}

void AudioPlayer::stop() {
    if (AudioOutput* out = output()) {
        out->stop(voice_);
        for (VoiceId v : oneShots_) {
            out->stop(v);
        }
    }
    voice_ = {};
    oneShots_.clear();
}

bool AudioPlayer::isPlaying() const {
    const AudioOutput* out = output();
    return out != nullptr && out->isPlaying(voice_);
}

bool AudioPlayer::isPlayingOneShot() const {
    const AudioOutput* out = output();
    return out != nullptr && std::any_of(oneShots_.begin(), oneShots_.end(), [out](VoiceId v) { return out->isPlaying(v); });
}

double AudioPlayer::time() const {
    const AudioOutput* out = output();
    return out != nullptr ? out->playbackPosition(voice_) : 0;
}

} // namespace lumora
