/*
 * Draws small scenes without a window and compares single pixels with the colours the layout
 * arithmetic predicts. A test places a camera, sprites and strokes through the fixture, runs a
 * frame and then reads the picture back, so a change to the scene shows in the pixels only after a
 * further runFrame. Where a test loops over cases, the scene or component is either reused and
 * altered or torn down and rebuilt, which decides whether the order of the cases matters. The last
 * test leaves the fixture aside and drives begin, world drawing and end of a frame by hand.
 */
#include "engine/render/ImagePixels.h"
#include "engine/render/PolylineRenderer.h"
#include "tests/engine/render/WorldFixture.h"
#include "tests/engine/store/TempFolder.h"

#include <array>
#include <functional>
#include <stdexcept>

namespace lumora::testing {
namespace {

// Adds two-point strokes to the fixture's cameras and sprites. The returned reference belongs to a
// component in the scene, so it is of use only while that object exists.
class WorldDrawerTest : public WorldFixture {
protected:
    // A horizontal stroke 1 unit (10 pixels) wide from `from` to `to`.
    PolylineRenderer& stroke(const std::string& name, Vec3 from, Vec3 to, Color start, Color end,
                             int order = 0) {
        SceneObject& o = scene().createObject(name);
        auto* line = o.addComponent<PolylineRenderer>();
        const std::array<Vec3, 2> points{from, to};
        line->setPositions(points);
        line->startWidth = line->endWidth = 1;
        line->startColor = start;
        line->endColor = end;
        line->sortingOrder = order;
        return *line;
    }
};

// The origin is at pixel (80, 60) and a world unit is 10 pixels.
TEST_F(WorldDrawerTest, ScreenshotShowsSpriteAndStrokeAtTheirWorldPlaces) {
    // The camera's orthographicSize is 120 / 20 = 6 units for half the height, so 12 units fill
    // 120 pixels. The sprite at {-3, 1} is therefore centred on 80 - 30 = 50 and 60 + 10 = 70.
    orthographicCamera();
    sprite("Sprite", {-3, 1, 0}, solid(red));              // pixels x 40..60, y 60..80
    stroke("Stroke", {1, -2, 0}, {5, -2, 0}, green, blue); // x 90..130, y 35..45, round ends
    engine.runFrame();

    TempFolder folder;
    ASSERT_TRUE(renderer->capturePng(folder / "world.png"));
    const ImagePixels shot = ImagePixels::load(folder / "world.png");
    // These sizes are asserted, not just expected, because the index arithmetic below relies on
    // them: another width would pick wrong pixels, and a smaller picture would be read past its
    // end.
    ASSERT_EQ(shot.width, width);
    ASSERT_EQ(shot.height, height);
    const auto pixel = [&](int x, int yUp) {
        // The file's rows run from the top down while the probes count y upwards. Pixel (50, 70)
        // is in row 119 - 70 = 49, so its four bytes start at (49 * 160 + 50) * 4 = 31560.
        const auto i = static_cast<std::size_t>(((height - 1 - yUp) * width + x) * 4);
        return Color::fromBytes(shot.rgba[i], shot.rgba[i + 1], shot.rgba[i + 2], shot.rgba[i + 3]);
    };
    struct Probe {
        const char* where;
        int x;
        int y;
        Color expected;
        float tolerance;
    };
    // The caps are half circles of radius 5 around x = 90 and x = 130, so the stroke reaches from
    // 85 to 135: 87 and 133 are inside, 83 and 137 outside. At x = 110 the colour is (110 - 90) /
    // 40 = half way from green to blue. One pixel along the stroke shifts the colour by 1/40 =
    // 0.025, which is why its probes get a wider tolerance than the flat sprite.
    const Probe probes[] = {
        {"sprite centre", 50, 70, red, 0.02F},
        {"sprite's left edge, inside", 41, 61, red, 0.02F},
        {"left of the sprite", 38, 70, grey, 0.02F},
        {"above the sprite", 50, 82, grey, 0.02F},
        {"stroke's round start", 87, 40, green, 0.04F},
        {"stroke's middle: half way in colour", 110, 40, {0, 0.5F, 0.5F, 1}, 0.04F},
        {"stroke's round end", 133, 40, blue, 0.04F},
        {"beyond the start cap", 83, 40, grey, 0.02F},
        {"beyond the end cap", 137, 40, grey, 0.02F},
        {"above the stroke", 110, 47, grey, 0.02F},
        {"below the stroke", 110, 32, grey, 0.02F},
    };
    for (const Probe& p : probes) {
        EXPECT_TRUE(colorNear(pixel(p.x, p.y), p.expected, p.tolerance)) << p.where;
    }
}

TEST_F(WorldDrawerTest, SortingOrderDecidesOverlapAndTiesKeepHierarchyOrder) {
    struct Case {
        const char* name;
        int spriteOrder;
        int strokeOrder;
        bool spriteFirstInHierarchy;
        Color onTop;
    };
    // The hierarchy places the object with the lower order last in the first case, and in the
    // second the sprite has the lower order but is created later. Hierarchy order alone would thus
    // give the wrong colour in both, while the two ties can be told apart by nothing else.
    const Case cases[] = {
        {"higher sprite order", 2, 1, true, red},
        {"higher stroke order", -1, 0, false, green},
        {"tie, stroke later in hierarchy", 3, 3, true, green},
        {"tie, sprite later in hierarchy", 3, 3, false, red},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The roots include the camera of the previous case, which is why the camera is created
        // again in each pass.
        for (SceneObject* root : scene().roots()) {
            root->destroy();
        }
        // This frame runs between destroying the old roots and creating the new ones, so the
        // pixels tested below come from this case's objects alone.
        engine.runFrame();
        orthographicCamera();
        // Both lambdas create a root object, so the order in which they are called is the order in
        // the hierarchy.
        const auto addSprite = [&] { sprite("Sprite", {0, 0, 0}, solid(red), c.spriteOrder); };
        const auto addStroke = [&] { stroke("Stroke", {-2, 0, 0}, {2, 0, 0}, green, green, c.strokeOrder); };
        if (c.spriteFirstInHierarchy) {
            addSprite();
            addStroke();
        } else {
            addStroke();
            addSprite();
        }
        engine.runFrame();
        // The sprite covers x 70..90 and y 50..70, the stroke's body x 60..100 and y 55..65, so
        // both cover (80, 60). Pixel row 65 is the first one above the stroke and still on the
        // sprite, which shows that the sprite was drawn even where the stroke wins.
        EXPECT_TRUE(colorNear(at(80, 60), c.onTop));
        EXPECT_TRUE(colorNear(at(72, 65), red)) << "sprite outside the stroke";
    }
}

// A stroke that turns back on itself gets a round join: covered just past the corner, no spike beyond.
TEST_F(WorldDrawerTest, SharpTurnsGetRoundJoinsWithoutSpikes) {
    orthographicCamera();
    struct Case {
        const char* name;
        Vec3 back; // the third point; the corner is at the origin, reached from the left
    };
    // Both corners sit at pixel (80, 60). The hairpin's legs are about 9.5 degrees apart, so
    // extending their edges to a point would reach roughly 5 / sin(4.7 degrees) = 60 pixels past
    // the corner, far beyond the probe at x = 88.
    const Case cases[] = {
        {"right angle", {0, -3, 0}},
        {"hairpin", {-3, 0.5F, 0}},
    };
    SceneObject& o = scene().createObject("Stroke");
    auto* line = o.addComponent<PolylineRenderer>();
    line->startWidth = line->endWidth = 1; // 5 pixels either side
    line->startColor = line->endColor = blue;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::array<Vec3, 3> points{Vec3{-3, 0, 0}, Vec3{0, 0, 0}, c.back};
        line->setPositions(points);
        engine.runFrame();
        // A round join of radius 5 reaches x = 85. Pixel (83, 60) lies past the end of the first
        // leg and just above the start of the downward one, so without a join it would stay grey.
        EXPECT_TRUE(colorNear(at(83, 60), blue)) << "the outside of the corner is open";
        EXPECT_TRUE(colorNear(at(81, 63), blue));
        EXPECT_TRUE(colorNear(at(88, 60), grey)) << "a spike past the corner";
        EXPECT_TRUE(colorNear(at(65, 60), blue)) << "the first leg";
    }
}

TEST_F(WorldDrawerTest, LocalSpaceStrokesMoveWithTheirObject) {
    orthographicCamera();
    PolylineRenderer& line = stroke("Stroke", {0, 0, 0}, {1, 0, 0}, blue, blue);
    // In world space the stroke ignores this and stays at pixels 80..90 on y = 60. In local space
    // the points {0, 0} and {1, 0} become {3, 2} and {5, 2}, which is pixels 110..130 on y = 80.
    line.object().setPosition({3, 2, 0});
    line.object().setLocalScale({2, 2, 2});
    struct Case {
        bool localSpace;
        Vec2 inside;  // pixels on the stroke
        Vec2 outside; // where the other case draws it
    };
    // Each case's inside point is the other's outside point, so a stroke drawn in both places, or
    // left where the previous frame had it, fails.
    for (const Case& c : {Case{false, {85, 60}, {120, 80}}, Case{true, {120, 80}, {85, 60}}}) {
        SCOPED_TRACE(c.localSpace ? "local" : "world");
        line.localSpace = c.localSpace;
        engine.runFrame();
        EXPECT_TRUE(colorNear(at(c.inside), blue));
        EXPECT_TRUE(colorNear(at(c.outside), grey));
    }
}

TEST_F(WorldDrawerTest, FlipsMirrorThePictureInPlaceAndThePivotPlacesIt) {
    struct Case {
        const char* name;
        bool flipX;
        bool flipY;
        std::array<Color, 4> quadrants; // bottom-left, bottom-right, top-right, top-left
    };
    // A flip swaps the quadrants without moving the square: with flipX the bottom-left shows
    // white, which was bottom-right, and the top-left shows green.
    const Case cases[] = {
        {"as is", false, false, {blue, white, green, red}},
        {"flipX", true, false, {white, blue, red, green}},
        {"flipY", false, true, {red, green, white, blue}},
        {"both", true, true, {green, red, blue, white}},
    };
    orthographicCamera();
    // With the default pivot the square is centred on the object and covers x 70..90 and y 50..70.
    // The four probes lie well inside its quadrants, and (68, 60) is just left of its edge.
    SpriteRenderer& s = sprite("Sprite", {0, 0, 0}, picture(20, 20)); // pixels 70..90 both ways
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.flipX = c.flipX;
        s.flipY = c.flipY;
        engine.runFrame();
        EXPECT_TRUE(colorNear(at(74, 54), c.quadrants[0]));
        EXPECT_TRUE(colorNear(at(85, 54), c.quadrants[1]));
        EXPECT_TRUE(colorNear(at(85, 65), c.quadrants[2]));
        EXPECT_TRUE(colorNear(at(74, 65), c.quadrants[3]));
        EXPECT_TRUE(colorNear(at(68, 60), grey)) << "the flip moved the sprite";
    }
    // A pivot at the lower-left corner puts that corner on the object: pixels 80..100 both ways.
    s.flipX = s.flipY = false;
    // The lower-left corner now sits at pixel (80, 60), so the square covers x 80..100 and y
    // 60..80. Its old bottom-left probe (74, 54) must turn grey.
    s.pivot = {0, 0};
    engine.runFrame();
    EXPECT_TRUE(colorNear(at(84, 64), blue));
    EXPECT_TRUE(colorNear(at(95, 75), green));
    EXPECT_TRUE(colorNear(at(74, 54), grey));
}

TEST_F(WorldDrawerTest, DrawsOnlyEnabledRenderersOnActiveObjects) {
    orthographicCamera();
    SceneObject& parent = scene().createObject("Parent");
    SpriteRenderer& child = sprite("Child", {-4, 0, 0}, solid(red), 0, &parent);
    SpriteRenderer& own = sprite("Own", {4, 0, 0}, solid(blue));
    SpriteRenderer& tinted = sprite("Tinted", {0, 3, 0}, solid(white));
    tinted.color = green;
    struct Case {
        const char* name;
        std::function<void()> change;
        Color atChild;
        Color atOwn;
    };
    // The changes add up from case to case, so their order matters. The parent is still inactive
    // when the other renderer is disabled, hence two grey pixels there. Destroying the child comes
    // last because the reference to it must not be used afterwards.
    const Case cases[] = {
        {"all shown", [] {}, red, blue},
        {"parent inactive", [&] { parent.setActive(false); }, grey, blue},
        {"renderer disabled", [&] { own.setEnabled(false); }, grey, grey},
        {"both back",
         [&] {
             parent.setActive(true);
             own.setEnabled(true);
         },
         red, blue},
        {"child object destroyed", [&] { child.object().destroy(); }, grey, blue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The change is made before the frame, as the pixels show the scene of the latest
        // runFrame.
        c.change();
        engine.runFrame();
        EXPECT_TRUE(colorNear(at(40, 60), c.atChild));
        EXPECT_TRUE(colorNear(at(120, 60), c.atOwn));
        EXPECT_TRUE(colorNear(at(80, 90), green)) << "colour multiplies the picture";
    }
}

TEST_F(WorldDrawerTest, CulledByTheNearAndFarPlanes) {
    Camera& camera = orthographicCamera();
    // The camera stands at z = -10, so the far plane is at z = 20: a sprite at 19 is drawn and one
    // at 21 is not. At z = -10.5 the sprite is half a unit behind the camera.
    camera.farClip = 30;
    SpriteRenderer& s = sprite("Sprite", {0, 0, 0}, solid(red));
    struct Case {
        float z;
        Color expected;
    };
    for (const Case& c : {Case{0, red}, Case{-10.5F, grey}, Case{19, red}, Case{21, grey}}) {
        SCOPED_TRACE(c.z);
        s.object().setPosition({0, 0, c.z});
        engine.runFrame();
        EXPECT_TRUE(colorNear(at(80, 60), c.expected));
    }
}

TEST_F(WorldDrawerTest, WithoutACameraDrawsNothingAndSaysSoOnce) {
    sprite("Sprite", {0, 0, 0}, solid(red));
    Log::setEchoLevel(LogLevel::Warning);
    // Two frames without a camera must leave one message, not two. The fixture cleared the log
    // when it was built, so the count starts from nothing.
    engine.runFrame();
    engine.runFrame();
    Log::setEchoLevel(LogLevel::Debug);
    // The background still gets its clear colour when there is no camera; only the sprite is left
    // out.
    EXPECT_TRUE(colorNear(at(80, 60), grey));
    EXPECT_EQ(Log::count("no active camera"), 1U);
}

// The UI drawer owns the frame and calls the world in between; here a plain slot stands in for it.
TEST(WorldInstall, PlugsIntoAnotherDrawersFrameOnceOnly) {
    Engine engine;
    engine.screen().width = 40;
    engine.screen().height = 30;
    auto renderer = std::shared_ptr<Renderer>(Renderer::createHeadless(40, 30));
    std::function<void()> slot;
    // A refused call must not count as an installation, since the same engine accepts the call
    // below once it has a renderer.
    EXPECT_THROW(installWorldDrawing(engine, slot), std::logic_error) << "no renderer yet";
    engine.provide(renderer);
    installWorldDrawing(engine, slot);
    ASSERT_TRUE(slot);
    // World drawing may be installed once per engine, and that holds across both forms of the
    // call: the slot form above also rules out the form that draws whole frames.
    EXPECT_THROW(installWorldDrawing(engine), std::logic_error);

    SceneObject& cameraObject = engine.activeScene().createObject("Camera");
    cameraObject.setPosition({0, 0, -10});
    cameraObject.addComponent<Camera>()->orthographic = true;
    SceneObject& o = engine.activeScene().createObject("Sprite");
    auto* s = o.addComponent<SpriteRenderer>();
    // Opaque white, 4 x 4 pixels of four bytes. At one pixel per unit the sprite is 4 units wide
    // around the origin, which the camera shows at the screen's centre, (20, 15).
    const std::vector<std::uint8_t> rgba(4 * 4 * 4, 255);
    s->sprite = renderer->createTexture(4, 4, rgba);
    s->pixelsPerUnit = 1;

    engine.runFrame(); // no draw stage of its own: the frame stays undrawn
    // With a slot, beginning and ending the frame is the caller's job, and the slot has to be
    // called between the two. Clearing to black means that the white pixel can have come only from
    // the slot.
    renderer->beginFrame(Color::black());
    slot();
    EXPECT_TRUE(colorNear(renderer->readPixel(20, 15), Color::white()));
    renderer->endFrame();
}

} // namespace
} // namespace lumora::testing
