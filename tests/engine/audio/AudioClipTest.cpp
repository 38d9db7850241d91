/*
 * Checks how sound files become AudioClips. WAV files of known format and an Ogg Vorbis file made
 * by sox must give the exact frame count and length, while unreadable files must give null and a
 * log line naming the path. The constructor is also called directly with formats that cannot
 * exist. The parameterised fixtures get a fresh folder for each case, so no file carries over.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"
#include "tests/engine/audio/WavFile.h"
#include "tests/engine/store/TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace lumora {
namespace {

struct WavCase {
    // Also used as the test's name suffix, so it must be unique in its suite and free of spaces
    // and punctuation.
    const char* label;
    int sampleRate;
    int channels;
    // One frame holds a sample for each channel, so the length does not depend on the channel
    // count.
    std::uint32_t frames;
    WavEncoding encoding;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as the
// type.
void PrintTo(const WavCase& value, std::ostream* out) {
    *out << value.label;
}

class WavLength : public testing::TestWithParam<WavCase> {
protected:
    TempFolder folder;
};

TEST_P(WavLength, IsFramesOverRate) {
    const auto& c = GetParam();
    const auto file = folder / "Palavra.wav";
    writeWav(file, c.sampleRate, c.channels, c.frames, c.encoding);
    const auto clip = AudioClip::load(file);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "Palavra");
    EXPECT_EQ(clip->sampleRate(), c.sampleRate);
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->frames(), c.frames);
    EXPECT_DOUBLE_EQ(clip->lengthSeconds(), static_cast<double>(c.frames) / c.sampleRate);
}

// Most counts are not whole seconds, so a rounded length would show: 132307 frames at 44100 Hz
// last about 3.00016 s, and oneFrame lasts 0.000125 s.
INSTANTIATE_TEST_SUITE_P(Files, WavLength,
                         testing::Values(WavCase{"speechMono16", 22050, 1, 33077, WavEncoding::Signed16},
                                         WavCase{"musicStereo16", 44100, 2, 44100 * 3 + 7,
                                                 WavEncoding::Signed16},
                                         WavCase{"oddRate8Bit", 11025, 1, 5000, WavEncoding::Unsigned8},
                                         WavCase{"stereo24Bit", 48000, 2, 1201, WavEncoding::Signed24},
                                         WavCase{"float", 16000, 1, 16001, WavEncoding::Float32},
                                         WavCase{"oneFrame", 8000, 1, 1, WavEncoding::Signed16}),
                         [](const testing::TestParamInfo<WavCase>& param) { return param.param.label; });

// Vorbis decodes in blocks, so the count is right only if the padding of the last block is left
// out. The s after 33075 makes sox count samples: 33075 / 22050 = 1.5 s.
TEST(AudioClip, OggVorbisLengthIsExact) {
    TempFolder folder;
    const auto file = folder / "Musica.ogg";
    const std::string command =
        "sox -q -r 22050 -c 1 -n '" + file.string() + "' synth 33075s sine 440 vol 0.5";
    ASSERT_EQ(std::system(command.c_str()), 0) << "sox is installed by tools/setup.sh";
    const auto clip = AudioClip::load(file);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "Musica");
    EXPECT_EQ(clip->frames(), 33075U);
    EXPECT_DOUBLE_EQ(clip->lengthSeconds(), 1.5);
}

struct BrokenSound {
    const char* label;
    std::string bytes; // "missing" writes no file
};

void PrintTo(const BrokenSound& value, std::ostream* out) {
    *out << value.label;
}

class BrokenSoundFile : public testing::TestWithParam<BrokenSound> {
protected:
    TempFolder folder;
};

TEST_P(BrokenSoundFile, LoadsAsNothing) {
    Log::clear();
    const auto file = folder / "broken.wav";
    // An empty string still creates a file of zero length, which is a different case from no file.
    if (GetParam().bytes != "missing") {
        std::ofstream(file, std::ios::binary) << GetParam().bytes;
    }
    EXPECT_EQ(AudioClip::load(file), nullptr);
    EXPECT_TRUE(Log::contains("cannot read sound " + file.string()));
}

// The length is given because the literal holds zero bytes; without it the string would end at the
// first one. The other literals with zero bytes below need theirs for the same reason.
const std::string fmtHeader = std::string("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0", 20);

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenSoundFile,
    testing::Values(BrokenSound{"missing", "missing"}, BrokenSound{"empty", ""},
                    BrokenSound{"garbage", std::string(500, '\x33')}, BrokenSound{"riffOnly", "RIFF"},
                    BrokenSound{"noChannels",
                                fmtHeader +
                                    std::string("\x01\0\0\0\x44\xAC\0\0\x88\x58\x01\0\x02\0\x10\0", 16) +
                                    std::string("data\x04\0\0\0\0\0\0\0", 12)},
                    BrokenSound{"oggGarbage", "OggS" + std::string(300, '\x01')}),
    [](const testing::TestParamInfo<BrokenSound>& param) { return param.param.label; });

TEST(AudioClip, RejectsImpossibleFormats) {
    EXPECT_THROW(AudioClip("a", 0, 1, {}), std::invalid_argument);
    EXPECT_THROW(AudioClip("a", 44100, 0, {}), std::invalid_argument);
    // Three samples cannot be shared out over two channels. In the next line four samples make two
    // frames, and 2 / 4 Hz = 0.5 s.
    EXPECT_THROW(AudioClip("a", 44100, 2, {1, 2, 3}), std::invalid_argument);
    EXPECT_DOUBLE_EQ(AudioClip("a", 4, 2, {1, 2, 3, 4}).lengthSeconds(), 0.5);
}

} // namespace
} // namespace lumora
