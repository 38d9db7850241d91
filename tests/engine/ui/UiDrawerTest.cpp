/*
 * Scenes are drawn by a headless renderer and checked by reading single pixels back, so layout,
 * draw order, clipping and colour are tested together. The fixture builds a 320x240 screen with a
 * canvas laid out for 640x480, and most sizes are therefore canvas units worth half a pixel. A
 * test creates its objects, calls runFrame, and then samples points with the y axis pointing up.
 * Nothing reaches the pixels until runFrame, so a change made after one frame needs another frame
 * before it can be checked.
 */
#include "UiFixture.h"

#include "engine/core/FrameCapture.h"
#include "engine/render/Renderer.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "tests/engine/store/TempFolder.h"

#include <filesystem>

namespace lumora::testing {
namespace {

constexpr int screenWidth = 320;
constexpr int screenHeight = 240;

// A headless renderer installed before the UI, so the UI draws every frame into it.
class UiDrawerTest : public ::testing::Test {
protected:
    // The screen size and the renderer size must agree: the UI lays itself out from
    // engine.screen(), while the checks read pixels from the renderer. Both are set before
    // installUi runs. The clear colour is black, which is what a sample shows where nothing was
    // drawn.
    UiDrawerTest() {
        engine.screen().width = screenWidth;
        engine.screen().height = screenHeight;
        renderer = std::shared_ptr<Renderer>(Renderer::createHeadless(screenWidth, screenHeight));
        engine.provide(renderer);
        installUi(engine, {.fontFolder = LUMORA_SOURCE_DIR "/content/fonts",
                           .defaultFont = LUMORA_SOURCE_DIR "/content/fonts/ComicNeue-Bold.otf",
                           .fallbackFonts = {},
                           .clearColor = Color::black()});
        canvasObject = &engine.activeScene().createObject("Canvas");
        canvasObject->addComponent<Canvas>();
        auto* scaler = canvasObject->addComponent<CanvasScaler>();
        scaler->referenceResolution = {640, 480}; // scale 0.5: canvas units are half pixels
    }

    // With anchors and pivot all at {0, 0}, the position is the offset from the parent's
    // lower-left corner to the object's own lower-left corner, in canvas units. For example {400,
    // 0} with size {200, 200} covers pixels x 200..300 and y 0..100. Without a parent argument the
    // object goes directly under the fixture's canvas.
    Image& image(const std::string& name, Vec2 lowerLeft, Vec2 size, Color color, SceneObject* parent = nullptr) {
        SceneObject& o = engine.activeScene().createObject(name, parent != nullptr ? parent : canvasObject);
        UiRect& r = o.ensureUiRect();
        r.anchorMin = r.anchorMax = r.pivot = {0, 0};
        o.setAnchoredPosition(lowerLeft);
        o.setRectSize(size);
        auto* img = o.addComponent<Image>();
        img->color = color;
        return *img;
    }

    // The colour at a screen point (origin bottom-left, y up).
    Color at(int x, int y) { return renderer->readPixel(x, screenHeight - 1 - y); }

    Engine engine;
    std::shared_ptr<Renderer> renderer;
    SceneObject* canvasObject = nullptr;
};

// Alpha is not compared. The tolerance of 0.02 is about five steps of an 8-bit channel, enough to
// absorb the rounding of values such as 0.5. The trace adds the place to a failure message, since
// the three checks share these lines.
void expectColor(Color actual, Color expected, const char* where) {
    SCOPED_TRACE(where);
    EXPECT_NEAR(actual.r, expected.r, 0.02);
    EXPECT_NEAR(actual.g, expected.g, 0.02);
    EXPECT_NEAR(actual.b, expected.b, 0.02);
}

// One frame holds several overlapping cases, and each sample point is chosen so that a single rule
// decides its colour. When moving an object, check that it does not cover the sample point of
// another case.
TEST_F(UiDrawerTest, DrawsImagesInHierarchyOrderWithFillClipAndSortOrder) {
    const Color red{1, 0, 0, 1};
    const Color green{0, 1, 0, 1};
    const Color blue{0, 0, 1, 1};
    image("Back", {0, 0}, {640, 480}, {0.5F, 0.5F, 0.5F, 1});
    Image& bar = image("Bar", {0, 400}, {400, 40}, red); // pixels x 0..200, y 200..220
    // The bar is 200 pixels wide, so half of it fills x 0..100. The samples at x 50 and x 125 lie
    // on either side of that limit.
    bar.fillAmount = 0.5F;
    Image& parent = image("Parent", {0, 0}, {200, 200}, blue); // pixels 0..100
    image("Child", {100, 100}, {100, 100}, green, &parent.object()); // pixels 50..100, drawn over its parent
    Image& half = image("Faded", {400, 0}, {200, 200}, Color::white());
    // White at half alpha over the 0.5 grey gives 0.5 * 1 + 0.5 * 0.5 = 0.75, the value expected
    // at (250, 50).
    half.crossFadeAlpha(0.5F, 0); // white at half over grey

    // A scroll view 100x100 pixels whose content is twice as wide.
    Image& view = image("View", {300, 240}, {200, 200}, Color::black());
    // The view covers pixels x 150..250, and its content starts at the same left edge but would
    // reach x 350. At x 200 the content shows; at x 280 it is cut off and the grey of Back
    // remains.
    view.object().addComponent<ScrollView>();
    image("Content", {0, 0}, {400, 200}, red, &view.object());

    // A second canvas with a higher order lies on top.
    SceneObject& top = engine.activeScene().createObject("Top");
    top.addComponent<Canvas>()->sortOrder = 5;
    SceneObject& marker = engine.activeScene().createObject("Marker", &top);
    marker.ensureUiRect();
    // This canvas has no scaler and the marker keeps its default anchors, so the offset counts in
    // whole pixels from the screen centre: (160 - 150, 120 - 110) = (10, 10). With a size of 10 it
    // covers 5..15 in both directions, clear of the parent's sample at (20, 20).
    marker.setAnchoredPosition({-150, -110});
    marker.setRectSize({10, 10});
    marker.addComponent<Image>()->color = green;
    engine.activeScene().findComponent<Canvas>()->sortOrder = 1;

    engine.runFrame();

    expectColor(at(50, 210), red, "filled part of the bar");
    expectColor(at(125, 210), {0.5F, 0.5F, 0.5F, 1}, "unfilled part of the bar");
    expectColor(at(20, 20), blue, "parent");
    expectColor(at(75, 75), green, "child over parent");
    expectColor(at(250, 50), {0.75F, 0.75F, 0.75F, 1}, "half-faded white");
    expectColor(at(200, 150), red, "content inside the viewport");
    expectColor(at(280, 150), {0.5F, 0.5F, 0.5F, 1}, "content clipped outside the viewport");
    expectColor(at(10, 10), green, "higher canvas on top");

    // The process id in the name keeps test processes that run side by side from writing to the
    // same file.
    const auto file = std::filesystem::temp_directory_path() / ("lumora-ui-" + std::to_string(::getpid()) + ".png");
    // ASSERT rather than EXPECT, because file_size throws when the file does not exist.
    ASSERT_TRUE(engine.service<FrameCapture>().savePng(file));
    EXPECT_GT(std::filesystem::file_size(file), 0U);
    std::filesystem::remove(file);
}

// The full picture is 200 pixels wide with its colour border at x 100, and a fill of 0.75 ends at
// x 150. The samples at 40, 130 and 180 therefore land in the red half, in the blue half and past
// the fill.
TEST_F(UiDrawerTest, FilledSpriteShowsTheLeftOfThePictureUnsqueezed) {
    // Left half red, right half blue.
    const std::vector<std::uint8_t> rgba{255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    Image& picture = image("Picture", {0, 0}, {400, 200}, Color::white()); // pixels 0..200 x 0..100
    picture.sprite = renderer->createTexture(4, 1, rgba, "halves");
    picture.fillAmount = 0.75F;
    engine.runFrame();
    expectColor(at(40, 50), {1, 0, 0, 1}, "left quarter");
    expectColor(at(130, 50), {0, 0, 1, 1}, "third quarter");
    expectColor(at(180, 50), Color::black(), "beyond the fill");
}

// The same picture is drawn once through the UI and once by a second renderer directly, and the
// two frames must match byte for byte. Size, clear colour and target rectangle have to be equal on
// both sides, or the comparison fails for reasons unrelated to resizing.
TEST_F(UiDrawerTest, ANewScenesPicturesResizedOnWorkersLookAsResizedAtOnceAlsoInACaptureOfItsFirstFrame) {
    engine.scenes().setPreparationsInStep(false); // frames do not wait for workers, as in a window
    const TempFolder folder;
    const auto file = folder.path() / "pattern.png";
    ImagePixels pattern{90, 70, std::vector<std::uint8_t>(90 * 70 * 4)};
    for (std::size_t i = 0; i < pattern.rgba.size(); ++i) {
        // Every fourth byte is alpha and stays 255, so blending plays no part. The others jump
        // from byte to byte (0, 37, 74, then 148 for the next pixel), which makes a different way
        // of resizing visible in the result.
        pattern.rgba[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 255 : (i * 37) % 251);
    }
    ASSERT_TRUE(pattern.savePng(file));
    // 200x100 canvas units: 100x50 pixels from the bottom-left corner.
    image("Picture", {0, 0}, {200, 100}, Color::white()).sprite = renderer->loadTexture(file);
    engine.runFrame();
    // The capture is taken right after the first frame and before the pixels are read. Its PNG is
    // only checked for having been written; the comparison below uses the renderer's own pixels.
    ASSERT_TRUE(engine.service<FrameCapture>().savePng(folder.path() / "first.png"));
    const ImagePixels first = renderer->readPixels();

    const auto direct = Renderer::createHeadless(screenWidth, screenHeight);
    const auto texture = direct->loadTexture(file);
    direct->beginFrame(Color::black());
    // The 90x70 picture is stretched to 100x50 pixels, the size that 200x100 canvas units have at
    // scale 0.5.
    direct->drawTexture(*texture, texture->bounds(), Quad::fromRect({0, 0, 100, 50}));
    direct->endFrame();
    EXPECT_EQ(first.rgba, direct->readPixels().rgba);
}

// The label is centred by its default anchors and covers pixels x 10..310 and y 70..170. Exact
// glyph shapes are not compared: of the 150 points sampled along the middle row, more than 10 must
// be dark. The red channel is enough, since text and background are black and white.
TEST_F(UiDrawerTest, DrawsTextInItsColourInsideItsRectangle) {
    image("Back", {0, 0}, {640, 480}, Color::white());
    SceneObject& label = engine.activeScene().createObject("Label", canvasObject);
    label.ensureUiRect();
    label.setRectSize({600, 200});
    auto* text = label.addComponent<Text>();
    text->text = "Olá, ção";
    text->fontSize = 120;
    text->color = Color::black();
    text->alignment = BoxAlignment::Center;
    engine.runFrame();
    int dark = 0;
    for (int x = 10; x < 310; x += 2) {
        dark += at(x, 120).r < 0.5F ? 1 : 0;
    }
    EXPECT_GT(dark, 10);
    expectColor(at(5, 5), Color::white(), "outside the text");
}

// Three layers overlap on purpose: the red picture fills the screen, the green world covers x
// 0..160 and the blue bar x 0..40. Each sample then shows the topmost layer at its point.
TEST_F(UiDrawerTest, CanvasBehindTheWorldDrawsUnderItAndTheOthersOver) {
    const Color red{1, 0, 0, 1};
    const Color green{0, 1, 0, 1};
    const Color blue{0, 0, 1, 1};
    // The fixture's canvas lies behind the world although its order is the higher one.
    auto* behind = canvasObject->getComponent<Canvas>();
    behind->behindWorld = true;
    behind->sortOrder = 9;
    image("Picture", {0, 0}, {640, 480}, red);
    SceneObject& bars = engine.activeScene().createObject("Bars");
    bars.addComponent<Canvas>();
    SceneObject& bar = engine.activeScene().createObject("Bar", &bars);
    bar.ensureUiRect();
    bar.setAnchoredPosition({-140, 0}); // pixels 0..40, whole height
    bar.setRectSize({40, 240});
    bar.addComponent<Image>()->color = blue;
    // The world: a green band over the left half.
    engine.service<UiDrawer>().drawWorld = [this, green] {
        // The world is drawn in screen pixels straight through the renderer, so the canvas scale
        // does not apply here.
        renderer->fillQuad(Quad::fromRect({0, 0, 160, 240}), green);
    };
    engine.runFrame();
    expectColor(at(20, 100), blue, "tool bar over the world");
    expectColor(at(100, 100), green, "world over the picture");
    expectColor(at(250, 100), red, "picture where the world is empty");
    // Hit tests have to agree with what is seen: the picture also covers this point and has the
    // higher order, yet the bar is found because the picture's canvas lies behind the world.
    EXPECT_EQ(engine.service<UiInput>().hitTest({20, 100}), &bar);
    EXPECT_EQ(engine.service<UiInput>().hitTest({250, 100})->name(), "Picture");
}

// The sticker covers 50..100 both ways, and its shadow x 70..120 and y 30..80. That puts (60, 90)
// on the sticker alone, (110, 40) on the shadow alone and (60, 40) on neither.
TEST_F(UiDrawerTest, ShadowDrawsTheGraphicMovedAndDarkenedUnderneath) {
    image("Back", {0, 0}, {640, 480}, Color::white());
    Image& sticker = image("Sticker", {100, 100}, {100, 100}, {1, 0, 0, 1}); // pixels 50..100
    auto* shadow = sticker.object().addComponent<Shadow>();
    shadow->effectColor = {0, 0, 0, 1};
    shadow->effectDistance = {40, -40}; // 20 pixels right and down
    engine.runFrame();
    expectColor(at(60, 90), {1, 0, 0, 1}, "the graphic itself");
    expectColor(at(110, 40), Color::black(), "its shadow");
    expectColor(at(60, 40), Color::white(), "beside the shadow");
    shadow->setEnabled(false);
    engine.runFrame();
    expectColor(at(110, 40), Color::white(), "no shadow once switched off");
}

// Text and background are black and white, so dark pixels can stand for glyphs and caret without
// depending on the font's exact shapes.
TEST_F(UiDrawerTest, SingleLineTextStaysInItsFieldAndScrollsToShowTheCaret) {
    image("Back", {0, 0}, {640, 480}, Color::white());
    SceneObject& field = engine.activeScene().createObject("Field", canvasObject);
    field.ensureUiRect();
    field.setRectSize({200, 60}); // pixels x 110..210, y 105..135
    auto* text = field.addComponent<Text>();
    text->fontSize = 40;
    text->color = Color::black();
    text->alignment = BoxAlignment::Left;
    text->singleLine = true;
    // Counts the pixel columns in x0..x1, x1 excluded, that hold at least one dark pixel in rows
    // 106..134, which lie inside the field. Once a dark pixel is found, the || stops further pixel
    // reads for that column.
    const auto darkColumns = [&](int x0, int x1) {
        int dark = 0;
        for (int x = x0; x < x1; ++x) {
            bool any = false;
            for (int y = 106; y < 135; ++y) {
                any = any || at(x, y).r < 0.5F;
            }
            dark += any ? 1 : 0;
        }
        return dark;
    };
    // An empty focused field: only the caret, at the left edge.
    text->caret = 0;
    engine.runFrame();
    EXPECT_GT(darkColumns(110, 114), 0);
    EXPECT_EQ(darkColumns(114, 320), 0);
    // A long line with the caret at its end: scrolled so the caret is at the right edge, and
    // nothing drawn outside the field, above, below or to either side.
    text->text = "abcdefghijklmnopqrstuvwxyz abcdefghijklmnopqrstuvwxyz";
    // The caret is given as a string length in bytes, which equals the number of characters here
    // because the text is plain ASCII.
    text->caret = static_cast<int>(text->text.size());
    engine.runFrame();
    EXPECT_GT(darkColumns(205, 210), 0) << "the caret";
    EXPECT_GT(darkColumns(110, 205), 40) << "the end of the text";
    // Neither count can be negative, so a sum of zero means that both sides are empty.
    EXPECT_EQ(darkColumns(0, 110) + darkColumns(211, 320), 0);
    // Rows 100 and 140 lie five pixels beyond the field's lower and upper edges, and the columns
    // start ten pixels to its left and run past its right edge.
    for (int x = 100; x < 220; x += 3) {
        expectColor(at(x, 100), Color::white(), "below the field");
        expectColor(at(x, 140), Color::white(), "above the field");
    }
}

} // namespace
} // namespace lumora::testing
