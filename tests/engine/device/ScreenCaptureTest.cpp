/*
 * Takes screen captures of one headless frame and inspects the files they leave. A helper asks for
 * the captures between beginFrame and endFrame, and their callbacks fill a vector that it returns.
 * The tests rely on the callbacks having run by the time endFrame returns.
 */
#include "engine/core/Engine.h"
#include "engine/device/ScreenCapture.h"
#include "engine/render/ImagePixels.h"
#include "engine/render/Renderer.h"
#include "tests/engine/store/TempFolder.h"

#include <gtest/gtest.h>

namespace lumora {
namespace {

using Saved = std::optional<std::filesystem::path>;

// One red frame drawn on a headless renderer, with the captures asked for it.
std::vector<Saved> captureOneFrame(const std::filesystem::path& folder, int captures) {
    Engine engine;
    auto renderer = Renderer::createHeadless(8, 6);
    RendererScreenCapture capture(engine, *renderer);
    std::vector<Saved> saved;
    renderer->beginFrame(Color{1, 0, 0, 1});
    // With two captures the same name is asked for twice in one frame, so the second file has to
    // take the suffix _2.
    for (int i = 0; i < captures; ++i) {
        capture.capture(folder, "Selfie_5-3-2019-9730", [&saved](const Saved& file) { saved.push_back(file); });
    }
    EXPECT_TRUE(saved.empty()) << "taken once the frame is finished";
    renderer->endFrame();
    return saved;
}

TEST(ScreenCaptureTest, TheFinishedFrameIsSavedUnderAFreeName) {
    TempFolder folder;
    const auto saved = captureOneFrame(folder.path(), 2);
    ASSERT_EQ(saved.size(), 2U);
    ASSERT_TRUE(saved[0] && saved[1]);
    EXPECT_EQ(saved[0]->filename(), "Selfie_5-3-2019-9730.png");
    EXPECT_EQ(saved[1]->filename(), "Selfie_5-3-2019-9730_2.png");
    const ImagePixels picture = ImagePixels::load(*saved[1]);
    EXPECT_EQ(picture.width, 8);
    ASSERT_FALSE(picture.empty());
    // The red channel of the first pixel: 1 in the frame's colour is stored as 255.
    EXPECT_EQ(picture.rgba[0], 255);
}

TEST(ScreenCaptureTest, AFolderThatCannotBeWrittenGivesNoPictureAndSaysSo) {
    TempFolder folder;
    const auto saved = captureOneFrame(folder / "missing", 1);
    // A failed capture still calls back once, with an empty optional.
    ASSERT_EQ(saved.size(), 1U);
    EXPECT_FALSE(saved[0]);
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

} // namespace
} // namespace lumora
