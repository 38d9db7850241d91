/*
 * Checks that drawing only the frames somebody looks at changes the number of draws but not the
 * pictures. play() runs the same moving scene with the option off or on, counts the draws and
 * loads its last screenshot. The first test compares the two runs byte by byte. The second asks
 * for a capture after a frame that was not drawn, which has to draw that frame late.
 */
#include "engine/core/Engine.h"
#include "engine/core/FrameCapture.h"
#include "engine/core/Scene.h"
#include "engine/player/Player.h"
#include "engine/render/ImagePixels.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InstallUi.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace lumora {
namespace {

// Slides its object across the screen and changes its colour every frame.
class Slide : public Component {
public:
    // Each frame builds on the position and colour left by the one before. If an undrawn frame
    // also skipped its update, the bar would end up in another place and shade, and the
    // screenshots would differ.
    void onFrame() override {
        object().setAnchoredPosition(object().anchoredPosition() + Vec2{7, 3});
        auto* image = object().getComponent<Image>();
        image->color = Color{image->color.r, image->color.g * 0.9F, 0.2F, 1};
    }
};

struct Played {
    ImagePixels screenshot;
    int framesDrawn = 0;
};

// A moving bar on a grey screen: runs frames, a screenshot, more frames and a second screenshot.
Played play(bool onlyLookedAt, const std::filesystem::path& folder) {
    Engine engine;
    engine.screen().width = 160;
    engine.screen().height = 120;
    // The same size as the screen set above.
    engine.provide(std::shared_ptr<Renderer>(Renderer::createHeadless(160, 120)));
    installUi(engine, {.fontFolder = LUMORA_SOURCE_DIR "/content/fonts", .defaultFont = {}, .fallbackFonts = {},
                       .clearColor = Color::black()});
    SceneObject& canvas = engine.activeScene().createObject("Canvas");
    canvas.addComponent<Canvas>();
    SceneObject& back = engine.activeScene().createObject("Back", &canvas);
    back.ensureUiRect().anchorMin = {0, 0};
    back.ensureUiRect().anchorMax = {1, 1};
    back.addComponent<Image>()->color = Color{0.5F, 0.5F, 0.5F, 1};
    SceneObject& bar = engine.activeScene().createObject("Bar", &canvas);
    bar.setRectSize({30, 20});
    bar.addComponent<Image>()->color = Color{1, 1, 0, 1};
    bar.addComponent<Slide>();

    Played played;
    // Counts runs of the Draw stage, not frames: an undrawn frame leaves the number as it is.
    engine.addStageHandler(FrameStage::Draw, [&played] { ++played.framesDrawn; });
    engine.drawOnlyLookedAtFrames(onlyLookedAt);
    Player player(engine);
    player.frames(5);
    EXPECT_TRUE(player.screenshot(folder / "first.png"));
    player.frames(4);
    // Each run has its own name for the picture that is compared; the first screenshot may be
    // overwritten, as only its success is checked.
    const auto second = folder / (std::string(onlyLookedAt ? "looked" : "every") + ".png");
    EXPECT_TRUE(player.screenshot(second));
    played.screenshot = ImagePixels::load(second);
    return played;
}

TEST(LookedAtFramesTest, OnlyScreenshotsAreDrawnAndTheyShowWhatEveryFrameDrawingShows) {
    // The process id keeps test runs at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("lumora-looked-" + std::to_string(::getpid()));
    const Played every = play(false, folder);
    const Played looked = play(true, folder);
    std::filesystem::remove_all(folder);
    // 5 frames, a screenshot, 4 frames and a screenshot, where each screenshot runs one frame of
    // its own: 5 + 1 + 4 + 1 = 11. With the option on, only the two screenshot frames are drawn.
    EXPECT_EQ(every.framesDrawn, 11);
    EXPECT_EQ(looked.framesDrawn, 2);
    // Two empty pictures would also be equal, so the comparison below needs this first.
    ASSERT_FALSE(looked.screenshot.empty());
    EXPECT_EQ(looked.screenshot.rgba, every.screenshot.rgba);
}

TEST(LookedAtFramesTest, ACaptureAtTheEndOfAnUndrawnFrameDrawsItFirst) {
    Engine engine;
    engine.screen().width = 16;
    engine.screen().height = 16;
    auto renderer = std::shared_ptr<Renderer>(Renderer::createHeadless(16, 16));
    engine.provide(renderer);
    installUi(engine, {.fontFolder = {}, .defaultFont = {}, .fallbackFonts = {}, .clearColor = Color{0, 0, 1, 1}});
    engine.drawOnlyLookedAtFrames(true);
    engine.runFrame();
    // The clear colour is full blue, so any draw would have left 255 here.
    EXPECT_EQ(renderer->readPixel(3, 3).b, 0) << "nothing drawn yet";
    const auto file = std::filesystem::temp_directory_path() / ("lumora-capture-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(engine.service<FrameCapture>().savePng(file));
    // Four bytes make a pixel, so index 2 is the blue of the first one.
    EXPECT_EQ(ImagePixels::load(file).rgba[2], 255) << "the frame was drawn for the capture";
    std::filesystem::remove(file);
}

} // namespace
} // namespace lumora
