/*
 * Keeps a table of voices timed by the clock handed to update() and mirrors them on SDL2_mixer
 * channels when a device was opened. loadClip() converts a clip to the device's format ahead of
 * time; play() looks that copy up, takes an idle channel and records a voice. update() moves the
 * clock, drops voices that are over and only then frees converted copies, since a voice's shared
 * pointer keeps its copy in use. A voice that gets no channel is still recorded and timed, so a
 * missing device or a full mixer changes only what is heard.
 */
#include "engine/audio/AudioOutput.h"

#include "engine/core/Log.h"

#ifdef LUMORA_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace lumora {
namespace {

void silentBecause(const std::string& why) {
    Log::info("no audio device (" + why + "): sounds keep time silently");
}

#ifdef LUMORA_HAVE_ALSA
// ALSA's own messages, as debug lines of the log rather than noise on the console.
void alsaToLog(const char* file, int line, const char* /*function*/, int /*error*/, const char* format, ...) {
    // Longer messages are cut to 511 characters; vsnprintf still writes the terminator, so the
    // buffer can be read as a C string.
    std::array<char, 512> text{};
    va_list args;
    va_start(args, format);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::vsnprintf(text.data(), text.size(), format, args);
#pragma GCC diagnostic pop
    va_end(args);
    Log::debug(std::string("ALSA ") + file + ":" + std::to_string(line) + ": " + text.data());
}
#endif

} // namespace

std::unique_ptr<AudioOutput> AudioOutput::create(bool wantDevice) {
    if (!wantDevice) {
        return std::unique_ptr<AudioOutput>(new AudioOutput(nullptr));
    }
#ifdef LUMORA_HAVE_ALSA
    // Installed before SDL starts audio, because opening devices there is what can make ALSA
    // print.
    snd_lib_error_set_handler(alsaToLog);
#endif
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        silentBecause(SDL_GetError());
        return std::unique_ptr<AudioOutput>(new AudioOutput(nullptr));
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    // The dummy driver only burns a thread pretending to play; headless runs ask for it.
    if (driver == nullptr || std::string_view(driver) == "dummy") {
        // SDL counts subsystem starts, and the destructor returns early for a silent output, so
        // the start above has to be undone here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        silentBecause("the dummy audio driver");
        return std::unique_ptr<AudioOutput>(new AudioOutput(nullptr));
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        // The message is read before the subsystem is shut down, as later SDL calls may replace
        // it.
        silentBecause(Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::unique_ptr<AudioOutput>(new AudioOutput(nullptr));
    }
    DeviceFormat format{};
    // The opened format can differ from the one requested. deviceSound() converts to the values
    // reported here, because raw chunks are mixed without any conversion.
    Mix_QuerySpec(&format.rate, &format.format, &format.channels);
    Mix_AllocateChannels(mixingChannels);
    return std::unique_ptr<AudioOutput>(new AudioOutput(&format));
}

AudioOutput::AudioOutput(const DeviceFormat* device) : device_(device != nullptr) {
    if (device != nullptr) {
        format_ = *device;
    }
}

AudioOutput::~AudioOutput() {
    if (!device_) {
        return;
    }
    // Mixing stops first because the chunks point into the pcm vectors in sounds_. The vectors
    // themselves are released after this body, when the members are destroyed.
    Mix_HaltChannel(-1);
    for (auto& [clip, sound] : sounds_) {
        Mix_FreeChunk(sound.second.chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<AudioClip> AudioOutput::loadClip(const std::filesystem::path& file) {
    // Normalising makes "a/./b.wav" and "a/b.wav" share one entry. It works on the text alone, so
    // two links to one file remain separate clips.
    const std::string key = file.lexically_normal().string();
    if (const auto found = clips_.find(key); found != clips_.end()) {
        if (auto held = found->second.lock()) {
            return held;
        }
    }
    // Only weak pointers are kept here, so a miss is used to sweep out the entries whose clips are
    // gone; otherwise the map would grow with each new path.
    std::erase_if(clips_, [](const auto& entry) { return entry.second.expired(); });
    auto clip = AudioClip::load(file);
    if (!clip) {
        return nullptr;
    }
    clips_[key] = clip;
    if (device_) {
        deviceSound(clip); // convert now rather than on the frame it first plays
    }
    return clip;
}

// Returns the chunk for a clip, converting it on the first request. A null result, from an empty
// clip or a failed conversion, is stored as well, so the clip is not converted or logged again
// while its entry lives.
Mix_Chunk* AudioOutput::deviceSound(const std::shared_ptr<AudioClip>& clip) {
    if (const auto found = sounds_.find(clip.get()); found != sounds_.end()) {
        return found->second.second.chunk;
    }
    DeviceSound sound{{}, nullptr};
    SDL_AudioStream* stream =
        SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(clip->channels()), clip->sampleRate(),
                           format_.format, static_cast<Uint8>(format_.channels), format_.rate);
    const auto& samples = clip->samples();
    if (stream != nullptr && !samples.empty() &&
        SDL_AudioStreamPut(stream, samples.data(), static_cast<int>(samples.size() * sizeof(std::int16_t))) ==
            0 &&
        SDL_AudioStreamFlush(stream) == 0) {
        // The flush above pushes out the samples the resampler was holding back, so the available
        // size now covers the whole sound.
        sound.pcm.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)));
        const int got = SDL_AudioStreamGet(stream, sound.pcm.data(), static_cast<int>(sound.pcm.size()));
        // A failed read returns a negative number, which leaves pcm empty and therefore the chunk
        // null.
        sound.pcm.resize(static_cast<std::size_t>(std::max(0, got)));
    } else if (!samples.empty()) {
        Log::error("cannot convert sound " + clip->name() + " for the audio device: " + SDL_GetError());
    }
    SDL_FreeAudioStream(stream);
    // The chunk borrows pcm's memory instead of copying it, so it is built once the bytes rest in
    // their map entry. They must not be resized while the chunk exists.
    auto& entry = sounds_.emplace(clip.get(), std::make_pair(clip, std::move(sound))).first->second.second;
    if (!entry.pcm.empty()) {
        entry.chunk = Mix_QuickLoad_RAW(entry.pcm.data(), static_cast<Uint32>(entry.pcm.size()));
    }
    return entry.chunk;
}

void AudioOutput::update(double nowSeconds) {
    // With a NaN clock each "now_ >= end" test would be false and no voice would ever finish.
    if (!std::isfinite(nowSeconds)) {
        throw std::invalid_argument("AudioOutput::update: the time must be a finite number of seconds");
    }
    now_ = nowSeconds;
    std::erase_if(voices_, [this](const auto& entry) { return finished(entry.second); });
    if (device_) {
        freeUnheldDeviceSounds();
    }
}

// Mix_GetChunk can still report the last chunk of a channel that has stopped, so the channel must
// also be playing to count.
bool AudioOutput::deviceIsPlaying(const Mix_Chunk* chunk) const {
    for (int channel = 0; channel < mixingChannels; ++channel) {
        if (Mix_Playing(channel) != 0 && Mix_GetChunk(channel) == chunk) {
            return true;
        }
    }
    return false;
}

// A voice is over by the clock a little before the device has mixed its last samples; freeing
// the chunk then would cut them off, so it waits for the device.
void AudioOutput::freeUnheldDeviceSounds() {
    std::erase_if(sounds_, [this](auto& entry) {
        auto& [clip, sound] = entry.second;
        if (clip.use_count() > 1 || (sound.chunk != nullptr && deviceIsPlaying(sound.chunk))) {
            return false;
        }
        // A use count of 1 is this entry's own share, so no voice or outside owner is left. The
        // chunk goes before the entry, whose removal frees the samples it points to.
        Mix_FreeChunk(sound.chunk);
        return true;
    });
}

VoiceId AudioOutput::play(std::shared_ptr<AudioClip> clip, bool loop, float volume) {
    if (!clip) {
        Log::warning("a sound was played without a clip");
        return {};
    }
    // std::clamp does not catch NaN, so non-finite volumes become silence, while 1.5 becomes 1. On
    // the mixer's scale of 128, a volume of 0.5 gives 64.
    volume = std::isfinite(volume) ? std::clamp(volume, 0.0F, 1.0F) : 0.0F;
    Voice voice{std::move(clip), now_, loop, -1};
    Mix_Chunk* chunk = device_ ? deviceSound(voice.clip) : nullptr;
    if (chunk != nullptr) {
        // Group -1 means any channel; the result is -1 when none is idle.
        const int channel = Mix_GroupAvailable(-1);
        if (channel < 0) {
            Log::warning("all " + std::to_string(mixingChannels) +
                         " mixing channels are busy: " + voice.clip->name() + " plays silently");
        } else {
            // The volume is set before starting so the first samples are not too loud.
            Mix_Volume(channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
            if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) == channel) {
                // The device may finish a sound before the clock ends its voice, leaving that
                // voice with a channel number now given away. Clearing it keeps stop() on the
                // older voice from halting the new sound.
                for (auto& [id, other] : voices_) {
                    if (other.channel == channel) {
                        other.channel = -1;
                    }
                }
                voice.channel = channel;
            } else {
                Log::warning("cannot play " + voice.clip->name() + ": " + Mix_GetError());
            }
        }
    }
    // Counting up before use makes the first id 1, leaving 0 for the invalid id.
    const VoiceId id{++lastId_};
    voices_.emplace(id.value, std::move(voice));
    return id;
}

void AudioOutput::stop(VoiceId voice) {
    const auto found = voices_.find(voice.value);
    if (found == voices_.end()) {
        return;
    }
    if (found->second.channel >= 0) {
        Mix_HaltChannel(found->second.channel);
    }
    voices_.erase(found);
}

// A clock set back to before the voice's start reads as 0 rather than a negative time.
double AudioOutput::elapsed(const Voice& voice) const {
    return std::max(0.0, now_ - voice.start);
}

// The end itself counts as over: a 1.5 s clip started at 2.0 is finished at exactly 3.5. A clip of
// zero length is finished as soon as it is played, unless it loops.
bool AudioOutput::finished(const Voice& voice) const {
    return !voice.loop && now_ >= voice.start + voice.clip->lengthSeconds();
}

bool AudioOutput::isPlaying(VoiceId voice) const {
    const auto found = voices_.find(voice.value);
    return found != voices_.end() && !finished(found->second);
}

// Ids grow with each start, so the highest accepted id is the latest voice whatever order the map
// is walked in. The callback runs during that walk and must not start or stop voices.
std::shared_ptr<AudioClip> AudioOutput::newestPlaying(const std::function<bool(const AudioClip&)>& wanted) const {
    std::uint64_t newest = 0;
    std::shared_ptr<AudioClip> clip;
    for (const auto& [id, voice] : voices_) {
        if (id > newest && !finished(voice) && wanted(*voice.clip)) {
            newest = id;
            clip = voice.clip;
        }
    }
    return clip;
}

double AudioOutput::playbackPosition(VoiceId voice) const {
    const auto found = voices_.find(voice.value);
    if (found == voices_.end()) {
        return 0;
    }
    const double length = found->second.clip->lengthSeconds();
    const double e = elapsed(found->second);
    if (found->second.loop) {
        // A 2 s loop that has run for 5 s is at 1 s. The length test avoids fmod by zero, which
        // would give NaN.
        return length > 0 ? std::fmod(e, length) : 0;
    }
    return std::min(e, length);
}

// Only the device's overall volume changes; voices keep their channels and their time, so unmuting
// joins them midway.
void AudioOutput::setMasterMute(bool muted) {
    muted_ = muted;
    if (device_) {
        Mix_MasterVolume(muted ? 0 : MIX_MAX_VOLUME);
    }
}

} // namespace lumora
