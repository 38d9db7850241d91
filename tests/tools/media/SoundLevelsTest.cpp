#include "tests/tools/media/ResourceCheck.h"
#include "tools/media/Loudness.h"
#include "tools/media/MediaBuilder.h"
#include "tools/media/SoundLevels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace lumora::media {
namespace {

std::vector<float> tone(double hertz, double amplitude, double seconds, int rate) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hertz * static_cast<double>(i) / rate));
    return samples;
}

// A full-scale 997 Hz tone reads -3.01 LUFS at any rate; a tone shorter than a block reads as
// quiet as it is short; silence and a long silent tail do not count.
TEST(Loudness, MeasuresWhatAListenerHears) {
    const struct {
        const char* what;
        std::vector<float> samples;
        int rate;
        double lufs;
    } cases[] = {
        {"full scale, 48 kHz", tone(997, 1.0, 2.0, 48000), 48000, -3.01},
        {"full scale, 22.05 kHz", tone(997, 1.0, 2.0, 22050), 22050, -3.01},
        {"-20 dB", tone(997, 0.1, 2.0, 22050), 22050, -23.01},
        {"a tenth of a second", tone(997, 1.0, 0.1, 22050), 22050, -9.03},
    };
    for (const auto& c : cases) EXPECT_NEAR(Loudness::of(c.samples, c.rate), c.lufs, 0.15) << c.what;

    auto withTail = tone(997, 0.1, 1.0, 22050);
    withTail.resize(withTail.size() * 4, 0.0f);
    EXPECT_NEAR(Loudness::of(withTail, 22050), -23.01, 1.0); // ungated it would read 6 LU lower
    EXPECT_LT(Loudness::of(std::vector<float>(22050, 0.0f), 22050), Loudness::kSilent);
    // Bass weighs less than the middle of the voice at the same level.
    EXPECT_LT(Loudness::of(tone(40, 0.1, 2.0, 22050), 22050), -23.01 - 3);
}

TEST(SoundLevels, NamesClipsOutOfLineWithTheSpeech) {
    const std::vector<ClipLevel> speech = {{"a", SoundKind::Speech, -20.0}, {"b", SoundKind::Speech, -20.4},
                                           {"c", SoundKind::Speech, -19.6}};
    const struct {
        ClipLevel clip;
        bool outOfLine;
    } cases[] = {
        {{"word at the speech", SoundKind::Speech, -21.5}, false},
        {{"word 3 LU quieter", SoundKind::Speech, -23.0}, true},
        {{"word 3 LU louder", SoundKind::Speech, -17.0}, true},
        {{"feedback a little under", SoundKind::Feedback, -21.0}, false},
        {{"feedback over the words", SoundKind::Feedback, -12.0}, true},
        {{"screen sound under", SoundKind::Screen, -23.5}, false},
        {{"music under the voice", SoundKind::Music, -28.5}, false},
        {{"music as loud as a word", SoundKind::Music, -20.0}, true},
    };
    for (const auto& c : cases) {
        auto clips = speech;
        clips.push_back(c.clip);
        const auto lines = SoundLevels::outliers(clips);
        EXPECT_EQ(lines.size(), c.outOfLine ? 1u : 0u) << c.clip.file;
        if (c.outOfLine && !lines.empty()) {
            EXPECT_NE(lines[0].find(c.clip.file), std::string::npos) << lines[0];
        }
    }
    // Without any speech the levels are judged against the level speech is made at.
    EXPECT_EQ(SoundLevels::outliers({{"lone music", SoundKind::Music, SoundLevels::kSpeech}}).size(), 1u);
}

// The shipped sounds are what `lumora-media check` accepts.
TEST(SoundLevels, ShippedClipsSitAtTheirLevels) {
    const MediaBuilder builder(testing::contentFolder(), std::filesystem::path(LUMORA_SOURCE_DIR) / "tools/media/data");
    const auto levels = builder.loudness();
    EXPECT_GT(levels.size(), 100u);
    for (const auto& line : SoundLevels::outliers(levels)) ADD_FAILURE() << line;
}

} // namespace
} // namespace lumora::media
