/*
 * Decodes a sound file whole into interleaved 16-bit samples in the machine's byte order. load
 * picks the decoder by the first four bytes: "OggS" goes to vorbisfile, anything else to SDL's WAV
 * reader. The decoders log their own failures and return nothing; the constructor then checks the
 * format and throws, which load turns into a log line and nullptr. Code that constructs a clip
 * directly has to handle the exception itself.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <array>
#include <cstring>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vorbis/vorbisfile.h>

namespace lumora {
namespace {

constexpr int maxChannels = 8;
constexpr int maxSampleRate = 384000;

// The zero defaults are not a valid format: the AudioClip constructor refuses both.
struct Decoded {
    int sampleRate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;
};

std::optional<Decoded> decodeWav(const std::filesystem::path& file) {
    SDL_AudioSpec wave{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(file.c_str(), &wave, &buffer, &length) == nullptr) {
        Log::error("cannot read sound " + file.string() + ": " + SDL_GetError());
        return std::nullopt;
    }
    Decoded out{wave.freq, wave.channels, {}};
    SDL_AudioCVT convert{};
    // Negative means the conversion is not possible, 0 that the samples are already in the wanted
    // format, 1 that SDL_ConvertAudio has to run.
    const int built = SDL_BuildAudioCVT(&convert, wave.format, wave.channels, wave.freq, AUDIO_S16SYS,
                                        wave.channels, wave.freq);
    if (built < 0) {
        Log::error("cannot convert sound " + file.string() + ": " + SDL_GetError());
        SDL_FreeWAV(buffer);
        return std::nullopt;
    }
    // Only the sample format changes, so the frame count stays what the file holds.
    std::vector<Uint8> work(static_cast<std::size_t>(length) *
                            static_cast<std::size_t>(std::max(1, convert.len_mult)));
    // SDL converts in place, so the data is copied into a buffer with room to grow: 1000 bytes of
    // 8-bit sound end up as 2000 bytes. After the copy SDL's own buffer can be freed.
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    convert.buf = work.data();
    convert.len = static_cast<int>(length);
    if (built == 1 && SDL_ConvertAudio(&convert) != 0) {
        Log::error("cannot convert sound " + file.string() + ": " + SDL_GetError());
        return std::nullopt;
    }
    // len_cvt is filled in by SDL_ConvertAudio, so without a conversion the input length counts.
    // 2000 bytes give 1000 samples; an odd last byte is dropped by the division.
    const auto bytes = static_cast<std::size_t>(built == 1 ? convert.len_cvt : convert.len);
    out.samples.resize(bytes / sizeof(std::int16_t));
    std::memcpy(out.samples.data(), work.data(), out.samples.size() * sizeof(std::int16_t));
    return out;
}

std::optional<Decoded> decodeVorbis(const std::filesystem::path& file) {
    OggVorbis_File vorbis{};
    if (ov_fopen(file.c_str(), &vorbis) != 0) {
        Log::error("cannot read sound " + file.string() + ": not an Ogg Vorbis stream");
        return std::nullopt;
    }
    const vorbis_info* info = ov_info(&vorbis, -1);
    // Takes the format from the start of the stream; the chunks read below must match it. Missing
    // info leaves zeros, which do not make a valid clip.
    Decoded out{info != nullptr ? static_cast<int>(info->rate) : 0, info != nullptr ? info->channels : 0, {}};
    std::array<char, 16384> chunk{};
    const int bigEndian = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;
    int section = 0;
    bool failed = false;
    for (;;) {
        // Asks for signed 16-bit words (the 2 and the 1) in the machine's byte order, so the bytes
        // can be copied straight into the samples. The call returns a byte count, often less than
        // the chunk size, and 0 at the end.
        const long got =
            ov_read(&vorbis, chunk.data(), static_cast<int>(chunk.size()), bigEndian, 2, 1, &section);
        if (got == 0) {
            break;
        }
        if (got == OV_HOLE) {
            continue; // a gap in the stream: the decoder resynchronises
        }
        // An Ogg file may chain sections of different formats. A clip has one rate and one channel
        // count, so a section that differs fails the whole file.
        const vorbis_info* now = ov_info(&vorbis, section);
        if (got < 0 || now == nullptr || now->channels != out.channels || now->rate != out.sampleRate) {
            failed = true;
            break;
        }
        const std::size_t start = out.samples.size();
        // got counts bytes: 4096 of them add 2048 samples, or 1024 stereo frames.
        out.samples.resize(start + static_cast<std::size_t>(got) / sizeof(std::int16_t));
        std::memcpy(out.samples.data() + start, chunk.data(), static_cast<std::size_t>(got));
    }
    // Both ways out of the loop pass here; it also closes the file that ov_fopen opened.
    ov_clear(&vorbis);
    if (failed) {
        Log::error("cannot read sound " + file.string() + ": the Ogg Vorbis stream is damaged");
        return std::nullopt;
    }
    return out;
}

// The array of 5 is four characters and the terminator, of which only the four are compared. A
// file shorter than that fails the read and counts as no match.
bool startsWith(const std::filesystem::path& file, const char (&magic)[5]) {
    std::ifstream in(file, std::ios::binary);
    std::array<char, 4> head{};
    return in.read(head.data(), head.size()) && std::memcmp(head.data(), magic, head.size()) == 0;
}

} // namespace

std::shared_ptr<AudioClip> AudioClip::load(const std::filesystem::path& file) {
    std::error_code error;
    // The error_code overload reports a failed lookup as false instead of throwing. Directories
    // are refused here as well.
    if (!std::filesystem::is_regular_file(file, error)) {
        Log::error("cannot read sound " + file.string() + ": no such file");
        return nullptr;
    }
    std::optional<Decoded> decoded = startsWith(file, "OggS") ? decodeVorbis(file) : decodeWav(file);
    if (!decoded) {
        return nullptr;
    }
    try {
        return std::make_shared<AudioClip>(file.stem().string(), decoded->sampleRate, decoded->channels,
                                           std::move(decoded->samples));
    } catch (const std::invalid_argument& e) {
        Log::error("cannot read sound " + file.string() + ": " + e.what());
        return nullptr;
    }
}

// The order of the checks matters: the channel count must be known to be at least 1 before it is
// used as a divisor. Seven samples in stereo are refused, as 7 % 2 leaves 1.
AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), samples_(std::move(samples)) {
    if (sampleRate_ < 1 || sampleRate_ > maxSampleRate) {
        throw std::invalid_argument("AudioClip " + name_ + ": sample rate " + std::to_string(sampleRate_) +
                                    " is out of range");
    }
    if (channels_ < 1 || channels_ > maxChannels) {
        throw std::invalid_argument("AudioClip " + name_ + ": " + std::to_string(channels_) +
                                    " channels is out of range");
    }
    if (samples_.size() % static_cast<std::size_t>(channels_) != 0) {
        throw std::invalid_argument("AudioClip " + name_ + ": the samples do not fill whole frames");
    }
}

} // namespace lumora
