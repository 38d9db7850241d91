#pragma once

#include "tools/media/MediaContext.h"
#include "tools/media/MediaPlan.h"

#include <filesystem>
#include <string>
#include <vector>

namespace lumora::media {

// Every sound of the book: spoken words, prompts and letters (speech synthesis in American English,
// trimmed, normalised, faded), the feedback and screen sounds, and the two looping tunes.
// All are mono 16-bit PCM WAV at 22.05 kHz.
class SoundMaker {
public:
    static constexpr int kRate = 22050;

    static void addTo(MediaPlan& plan, MediaContext& context, const std::filesystem::path& dataFolder);
    static void speak(const std::string& text, const std::filesystem::path& out);
    // The start of a sox command that synthesises into file in the book's format.
    static std::vector<std::string> synthHeader(const std::filesystem::path& file);
};

} // namespace lumora::media
