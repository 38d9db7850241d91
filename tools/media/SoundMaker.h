#pragma once

#include "tools/media/MediaContext.h"
#include "tools/media/MediaPlan.h"
#include "tools/media/SoundLevels.h"

#include <filesystem>
#include <string>
#include <vector>

namespace lumora::media {

// Every sound of the book: spoken words, prompts and letters (speech synthesis in American English,
// trimmed, faded), the feedback and screen sounds, and the two looping tunes, each at the loudness
// its kind sits at. All are mono 16-bit PCM WAV at 22.05 kHz.
class SoundMaker {
public:
    static constexpr int kRate = 22050;

    // Plans every sound; returns each file with its kind and the loudness it is made at.
    static std::vector<ClipLevel> addTo(MediaPlan& plan, MediaContext& context, const std::filesystem::path& dataFolder);
    // Brings a WAV to a loudness in LUFS; a limiter keeps raised peaks under full scale.
    static void level(const std::filesystem::path& file, double lufs);
    static void speak(const std::string& text, const std::filesystem::path& out);
    // The start of a sox command that synthesises into file in the book's format.
    static std::vector<std::string> synthHeader(const std::filesystem::path& file);
};

} // namespace lumora::media
