/*
 * Gives each sound kind its loudness relative to speech and lists the clips that stray from it.
 * The target level adds a kind's offset to the nominal speech level, while the outlier check adds
 * the same offset to the median of the batch's own speech, so a batch that is evenly too loud or
 * too quiet yields no lines.
 */
#include "tools/media/SoundLevels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace lumora::media {

double SoundLevels::offset(SoundKind kind) {
    switch (kind) {
    case SoundKind::Speech: return 0.0;
    case SoundKind::Feedback: return -1.0;
    case SoundKind::Screen: return -3.0;
    case SoundKind::Music: return -8.0;
    }
    throw std::invalid_argument("unknown sound kind");
}

double SoundLevels::target(SoundKind kind) { return kSpeech + offset(kind); }

const char* SoundLevels::name(SoundKind kind) {
    switch (kind) {
    case SoundKind::Speech: return "speech";
    case SoundKind::Feedback: return "feedback";
    case SoundKind::Screen: return "screen";
    case SoundKind::Music: return "music";
    }
    throw std::invalid_argument("unknown sound kind");
}

std::vector<std::string> SoundLevels::outliers(const std::vector<ClipLevel>& clips) {
    std::vector<double> spoken;
    for (const auto& c : clips)
        if (c.kind == SoundKind::Speech) spoken.push_back(c.lufs);
    // Stays the reference when the batch holds no spoken clip, as there is no median to take.
    double speech = kSpeech;
    if (!spoken.empty()) {
        std::sort(spoken.begin(), spoken.end());
        const std::size_t mid = spoken.size() / 2;
        speech = spoken.size() % 2 == 1 ? spoken[mid] : (spoken[mid - 1] + spoken[mid]) / 2;
    }
    std::vector<std::string> lines;
    for (const auto& c : clips) {
        const double expected = speech + offset(c.kind);
        // With speech at -20, feedback is expected at -21: a clip at -23 passes, one at -23.5 is
        // listed.
        if (std::abs(c.lufs - expected) <= kTolerance) continue;
        char line[256];
        std::snprintf(line, sizeof line, "%s: %.1f LUFS, a %s clip should sit at %.1f (%+.0f LU from the speech at %.1f)",
                      c.file.c_str(), c.lufs, name(c.kind), expected, offset(c.kind), speech);
        lines.emplace_back(line);
    }
    return lines;
}

} // namespace lumora::media
