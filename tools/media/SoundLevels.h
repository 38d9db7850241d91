#pragma once

#include <string>
#include <vector>

namespace lumora::media {

// What a clip is for decides how loud it sits: words and prompts all alike, the feedback and screen
// sounds a little under them so they never drown a word, the music well under the voice on its own
// (the players' volumes only take it further down).
enum class SoundKind { Speech, Feedback, Screen, Music };

struct ClipLevel {
    std::string file;
    SoundKind kind = SoundKind::Speech;
    double lufs = 0;
};

class SoundLevels {
public:
    // Where the builder puts the spoken clips, in LUFS.
    static constexpr double kSpeech = -20.0;
    // How far a clip may sit from the level its kind should have before it counts as an outlier.
    static constexpr double kTolerance = 2.0;

    // The level a clip of this kind is made at.
    static double target(SoundKind kind);
    // Its level relative to the spoken clips.
    static double offset(SoundKind kind);
    static const char* name(SoundKind kind);
    // One line per clip out of line: a spoken clip more than the tolerance from the median of the
    // spoken clips, any other clip more than the tolerance from its kind's offset to that median.
    static std::vector<std::string> outliers(const std::vector<ClipLevel>& clips);
};

} // namespace lumora::media
