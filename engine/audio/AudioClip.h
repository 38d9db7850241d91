#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace lumora {

// A sound decoded whole into 16-bit samples at its own rate and channel count. Its length is
// exact: decoded frames over sample rate, the same with or without an audio device.
class AudioClip {
public:
    // WAV (any encoding the platform reads) or Ogg Vorbis, told apart by their first bytes.
    // nullptr (and a log line) for a missing, unreadable or corrupt file.
    static std::shared_ptr<AudioClip> load(const std::filesystem::path& file);

    // Throws std::invalid_argument for a rate or channel count out of range, or samples that
    // do not fill whole frames.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);

    // The file stem for loaded clips.
    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    std::size_t frames() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    double lengthSeconds() const { return static_cast<double>(frames()) / sampleRate_; }
    // Interleaved, one sample per channel per frame.
    const std::vector<std::int16_t>& samples() const { return samples_; }

private:
    std::string name_;
    int sampleRate_;
    int channels_;
    std::vector<std::int16_t> samples_;
};

} // namespace lumora
