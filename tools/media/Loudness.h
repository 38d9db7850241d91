#pragma once

#include <filesystem>
#include <vector>

namespace lumora::media {

// The loudness of a mono clip as a listener hears it, not its peak: K-weighted, in 400 ms blocks
// that overlap by 75 %, gated at -70 LUFS and 10 LU under the ungated level (integrated loudness
// in LUFS). A clip shorter than one block counts as one block padded with silence, so a short
// click measures as quiet as it sounds.
class Loudness {
public:
    static double of(const std::vector<float>& samples, int rate);
    // The highest sample in dB below full scale.
    static double peakDb(const std::vector<float>& samples);
    // A mono 16-bit WAV's samples (-1..1) and rate; throws naming the file for anything else.
    static std::vector<float> readWav(const std::filesystem::path& file, int& rate);

    static constexpr double kSilent = -70.0;
};

} // namespace lumora::media
