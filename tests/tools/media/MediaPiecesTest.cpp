/*
 * Small parts of the media tools are tested one by one: note pitches and tunes, the file checker,
 * the tracing of pictures into outlines, and colour parsing. Besides good input, each part is
 * given malformed input that it must refuse or report. Files needed on the way are written to a
 * scratch folder under the system's temporary directory.
 */
#include "tools/media/Canvas.h"
#include "tools/media/OutlinePictures.h"
#include "tools/media/ResourceProbe.h"
#include "tools/media/Tune.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace lumora::media {
namespace {

// The name depends only on GoogleTest's seed, so tests of one pass share the folder and must use
// different file names. An existing folder is no error for create_directories.
std::filesystem::path scratchFolder() {
    auto folder = std::filesystem::temp_directory_path() / ("media-tests-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(folder);
    return folder;
}

TEST(Tune, NamesNotesByPitch) {
    // The frequencies follow equal temperament with A4 at 440 Hz. C4 lies nine semitones below:
    // 440 * 2^(-9/12) = 261.626.
    const struct {
        const char* note;
        double hertz;
    } cases[] = {{"A4", 440.0}, {"A3", 220.0}, {"C4", 261.626}, {"C5", 523.251}, {"F#3", 184.997}, {"Bb4", 466.164}};
    for (const auto& c : cases) EXPECT_NEAR(Tune::hertzOf(c.note), c.hertz, 0.01) << c.note;
    // In order: nothing at all, an unknown letter, two notes without an octave, an octave of two
    // digits, a lower-case letter, and an octave above the accepted range.
    for (const char* bad : {"", "H4", "C", "C#", "C44", "c4", "A9"}) EXPECT_THROW(Tune::hertzOf(bad), std::invalid_argument) << bad;
}

// The two tunes loop, so every voice must end on the same beat and the loop must be 10 to 20 s.
TEST(Tune, BookTunesAreShortEvenLoops) {
    for (const char* name : {"Tema_76", "AudioMenuDidatico_76"}) {
        const Tune tune = Tune::load(std::filesystem::path(LUMORA_SOURCE_DIR) / "tools/media/data" / (std::string(name) + ".json"));
        EXPECT_GE(tune.seconds(), 10.0) << name;
        EXPECT_LE(tune.seconds(), 20.0) << name;
        EXPECT_GE(tune.voices().size(), 2u) << name;
    }
}

TEST(Tune, RejectsVoicesOfDifferentLengths) {
    const auto file = scratchFolder() / "uneven.json";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // load reads it. The first voice lasts 2 beats and the second 1.
    std::ofstream(file) << R"({"tempo":120,"voices":[{"wave":"sine","notes":"C4:2"},{"wave":"sine","notes":"C3:1"}]})";
    EXPECT_THROW(Tune::load(file), std::runtime_error);
}

TEST(ResourceProbe, SaysWhatIsWrongWithAFile) {
    const auto folder = scratchFolder();
    Canvas(4, 3, {255, 0, 0, 255}).savePng(folder / "good.png");
    std::ofstream(folder / "broken.png") << "not a picture";
    std::ofstream(folder / "broken.wav") << "RIFF";
    std::ofstream(folder / "broken.json") << "{";
    // Creates the file without content: it exists, but holds no JSON value.
    std::ofstream(folder / "empty.json");
    EXPECT_EQ(ResourceProbe::problem(folder / "good.png"), "");
    for (const char* bad : {"missing.png", "broken.png", "broken.wav", "broken.json", "empty.json"})
        EXPECT_NE(ResourceProbe::problem(folder / bad), "") << bad;
    // The name is given without its extension, and locate finds the file that has one.
    EXPECT_EQ(ResourceProbe::locate(folder, "good"), folder / "good.png");
    EXPECT_FALSE(ResourceProbe::locate(folder, "nothing"));
}

// A red disc with a blue spot traces to a black ring at the edge, a ring around the spot, white
// paper inside and nothing outside.
TEST(OutlinePictures, TracesEdgesAsBlackLinesOnWhitePaper) {
    Canvas picture(200, 200);
    picture.circle({100, 100}, 80, {230, 40, 40, 255});
    // Drawn after the disc so that it lies on top; its rim is the inner colour border.
    picture.circle({100, 100}, 30, {40, 60, 230, 255});
    const Canvas traced = OutlinePictures::trace(picture);
    // OpenCV takes the row first, hence (y, x). Index 3 is alpha, and one colour channel is enough
    // to tell black from white.
    auto at = [&](int x, int y) { return traced.pixels().at<cv::Vec4b>(y, x); };
    // Darkest value on a short vertical run, since an edge may land a pixel either side.
    auto darkest = [&](int x, int y) {
        int low = 255;
        for (int d = -3; d <= 3; ++d) low = std::min<int>(low, at(x, y + d)[0]);
        return low;
    };
    EXPECT_EQ(at(5, 5)[3], 0) << "outside stays transparent";
    EXPECT_GT(at(100, 60)[0], 240) << "between the edges is white paper";
    EXPECT_EQ(at(100, 60)[3], 255);
    // The disc's top edge is at y 100 - 80 = 20 and the spot's at 100 - 30 = 70, so the runs
    // around 21 and 70 cross them. Row 60 lies between the two.
    EXPECT_LT(darkest(100, 21), 80) << "the outer edge is a dark line";
    EXPECT_EQ(at(100, 21)[3], 255);
    EXPECT_LT(darkest(100, 70), 80) << "the colour border is a dark line";
}

// Nothing was drawn on this canvas, so there is no edge to trace.
TEST(OutlinePictures, RefusesAnEmptyPicture) { EXPECT_THROW(OutlinePictures::trace(Canvas(50, 50)), std::invalid_argument); }

TEST(Rgba, ReadsHexColours) {
    const Rgba c = Rgba::fromHex("#FF89F5");
    EXPECT_EQ(c.r, 0xFF);
    EXPECT_EQ(c.g, 0x89);
    EXPECT_EQ(c.b, 0xF5);
    EXPECT_EQ(c.a, 255);
    // Eight digits carry alpha in the last two; with six, as above, alpha is 255.
    EXPECT_EQ(Rgba::fromHex("#01020380").a, 0x80);
    // Nothing at all, a missing #, five digits, letters that are not hex, and seven digits.
    for (const char* bad : {"", "FF89F5", "#FF89F", "#GG0000", "#FF89F5A"}) EXPECT_THROW(Rgba::fromHex(bad), std::invalid_argument) << bad;
}

} // namespace
} // namespace lumora::media
