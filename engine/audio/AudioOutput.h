#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/VoiceId.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

namespace lumora {

// The mixer. With a device it plays through SDL2_mixer; without one (none asked for, none
// present, SDL_AUDIODRIVER=dummy, or opening failed) it is silent. Either way a voice's time
// comes from the engine's clock given to update(), so "playing" means the same in a window
// and in a headless run: a clip started at t plays until the clock reaches t + its length.
// Main thread only.
class AudioOutput {
public:
    static constexpr int mixingChannels = 32;

    static std::unique_ptr<AudioOutput> create(bool wantDevice);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;
    AudioOutput(AudioOutput&&) = delete;
    AudioOutput& operator=(AudioOutput&&) = delete;

    bool hasDevice() const { return device_; }

    // Loaded once per path and shared while anything holds it (a voice, a player, the resource
    // cache); nullptr (and a log line) for a missing or broken file.
    std::shared_ptr<AudioClip> loadClip(const std::filesystem::path& file);

    // Called once per frame with the engine's clock; voices started during the frame start at
    // this time. Finished voices are forgotten here, and the device's copy of a clip nothing else
    // holds is freed once the device has played it out. Throws for a time that is not finite.
    void update(double nowSeconds);
    double now() const { return now_; }

    // An invalid id (and a log line) for a null clip. volume is 0..1.
    VoiceId play(std::shared_ptr<AudioClip> clip, bool loop = false, float volume = 1);
    // Unknown and finished ids are ignored.
    void stop(VoiceId voice);
    // Looping voices play until stopped; others until now() reaches start + length.
    bool isPlaying(VoiceId voice) const;
    // Seconds into the clip: wraps for a looping voice, holds at the length from the voice's end
    // until update() forgets it; 0 for a stopped, forgotten or unknown voice.
    double playbackPosition(VoiceId voice) const;
    // The clip of the voice started last among those still playing that `wanted` accepts
    // (what a caption of the sound heard now shows); nullptr when there is none.
    std::shared_ptr<AudioClip> newestPlaying(const std::function<bool(const AudioClip&)>& wanted) const;

    void setMasterMute(bool muted);
    bool masterMute() const { return muted_; }

private:
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        double start;
        bool loop;
        int channel; // the mixing channel, -1 when silent or when the channel moved on
    };
    struct DeviceSound {
        std::vector<std::uint8_t> pcm; // the clip converted to the device format
        Mix_Chunk* chunk;
    };
    struct DeviceFormat {
        int rate;
        std::uint16_t format;
        int channels;
    };

    explicit AudioOutput(const DeviceFormat* device);
    Mix_Chunk* deviceSound(const std::shared_ptr<AudioClip>& clip);
    bool deviceIsPlaying(const Mix_Chunk* chunk) const;
    void freeUnheldDeviceSounds();
    double elapsed(const Voice& voice) const;
    bool finished(const Voice& voice) const;

    bool device_;
    DeviceFormat format_{};
    double now_ = 0;
    bool muted_ = false;
    std::uint64_t lastId_ = 0;
    std::unordered_map<std::uint64_t, Voice> voices_;
    std::unordered_map<std::string, std::weak_ptr<AudioClip>> clips_;
    // Keyed by clip; the shared pointer in each entry keeps the key's clip alive until the
    // device has played it out and nothing else holds it.
    std::unordered_map<const AudioClip*, std::pair<std::shared_ptr<AudioClip>, DeviceSound>> sounds_;
};

} // namespace lumora
