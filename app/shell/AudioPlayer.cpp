/*
 * Keeps at most one voice per player in voice_, so a new play replaces the sound before it, and
 * without an engine or output service the calls stay silent.
 */
#include "app/shell/AudioPlayer.h"

#include "engine/audio/AudioOutput.h"
#include "engine/core/Engine.h"

namespace lumora::app {

namespace {
AudioOutput* output() { return Engine::exists() ? Engine::current().findService<AudioOutput>() : nullptr; }
} // namespace

void AudioPlayer::onEnabled() {
    if (playOnAwake && !awakePlayed_) {
        // Marked before play(), so the automatic start is spent even when there is no clip yet,
        // and enabling again does not repeat it.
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

void AudioPlayer::stop() {
    if (AudioOutput* out = output()) {
        out->stop(voice_);
    }
    voice_ = {};
}

bool AudioPlayer::isPlaying() const {
    const AudioOutput* out = output();
    return out != nullptr && out->isPlaying(voice_);
}

} // namespace lumora::app
