/*
 * Checks how quads and boxes look through a perspective camera: where corners land, which faces
 * show, what covers what, and what lies behind it all. Most probe positions come from the camera's
 * own worldToScreen, so the drawn picture and the projection are tested against each other instead
 * of against fixed pixels. The last test needs no frame and compares the background's cropping
 * arithmetic with worked rectangles.
 */
#include "engine/render/CameraBackground.h"
#include "engine/render/MeshRenderer.h"
#include "tests/engine/render/WorldFixture.h"

#include <array>

namespace lumora::testing {
namespace {

class WorldMeshTest : public WorldFixture {
protected:
    // The tests pass either a picture with the default white, which leaves its colours unchanged,
    // or a null texture with a colour, which is then expected as a plain fill.
    MeshRenderer& mesh(const std::string& name, MeshShape shape, Vec3 at, Vec3 euler, Vec3 size,
                       std::shared_ptr<Texture> texture, Color color = white) {
        SceneObject& o = scene().createObject(name);
        o.setPosition(at);
        o.setEulerAngles(euler);
        auto* m = o.addComponent<MeshRenderer>();
        m->shape = shape;
        m->size = size;
        m->texture = std::move(texture);
        m->color = color;
        return *m;
    }
};

// Turned, the quad is drawn as triangles; seen squarely, as one upright picture.
TEST_F(WorldMeshTest, QuadCornersLandWhereTheCameraProjectsThem) {
    const Camera& camera = perspectiveCamera();
    MeshRenderer& quad = mesh("Quad", MeshShape::Quad, {0.5F, 0.3F, 6}, {}, {3, 2, 1}, picture(64, 64));
    // The same quad is turned first and then set square, so the second pass also shows that the
    // new angles replace the old ones.
    for (const Vec3 turn : {Vec3{10, 25, 0}, Vec3{}}) {
        SCOPED_TRACE(turn.x > 0 ? "turned" : "square");
        quad.object().setEulerAngles(turn);
        engine.runFrame();

        // Corners in the quad's own space with the picture's colour there.
        struct Corner {
            const char* name;
            Vec3 local;
            Color colour;
        };
        // The corners are half of the size {3, 2, 1} from the middle. The size belongs to the mesh
        // and not to the object's transform, so transformPoint adds only the turn and the
        // position.
        const Corner corners[] = {
            {"bottom-left", {-1.5F, -1, 0}, blue},
            {"bottom-right", {1.5F, -1, 0}, white},
            {"top-right", {1.5F, 1, 0}, green},
            {"top-left", {-1.5F, 1, 0}, red},
        };
        std::array<Vec2, 4> screen{};
        Vec2 centre;
        for (std::size_t i = 0; i < screen.size(); ++i) {
            screen[i] = camera.worldToScreen(quad.object().transformPoint(corners[i].local)).xy();
            centre += screen[i] * 0.25F;
        }
        for (std::size_t i = 0; i < screen.size(); ++i) {
            SCOPED_TRACE(corners[i].name);
            const Vec2 inward = centre - screen[i];
            // Starting from a projected corner, 12 percent of the way to the centre must show that
            // corner's colour, and the same step outwards must show the background. Together they
            // pin the corner down from both sides.
            EXPECT_TRUE(colorNear(at(screen[i] + inward * 0.12F), corners[i].colour, 0.05F));
            EXPECT_TRUE(colorNear(at(screen[i] - inward * 0.12F), grey));
        }
    }
}

TEST_F(WorldMeshTest, FacesSeenFromBehindAreNotDrawn) {
    perspectiveCamera();
    MeshRenderer& quad = mesh("Quad", MeshShape::Quad, {0, 0, 5}, {}, {2, 2, 1}, nullptr, green);
    struct Case {
        float yaw;
        bool shown;
    };
    // The quad's front faces the camera at yaw 0 and turns away past 90 degrees either way. At 70
    // degrees it is narrow but still reaches about 6 to 9 pixels from the screen's centre, so the
    // probe hits it.
    for (const Case& c :
         {Case{0, true}, Case{70, true}, Case{110, false}, Case{180, false}, Case{-70, true}}) {
        SCOPED_TRACE(c.yaw);
        quad.object().setEulerAngles({0, c.yaw, 0});
        engine.runFrame();
        EXPECT_TRUE(colorNear(at(80, 60), c.shown ? green : grey));
    }
}

TEST_F(WorldMeshTest, BoxesDrawFarToNearWhateverTheirHierarchyOrder) {
    for (const bool nearFirst : {true, false}) {
        SCOPED_TRACE(nearFirst ? "near box first" : "far box first");
        for (SceneObject* root : scene().roots()) {
            root->destroy();
        }
        // A frame passes before the scene is rebuilt, so that the boxes of the other order are out
        // of the picture. The camera went with the roots and is made anew.
        engine.runFrame();
        const Camera& camera = perspectiveCamera();
        // The near box spans x 0.5..1.5 and z 5.5..6.5, and the far box lies behind both of its
        // probed points. Green there therefore depends on the near box being drawn over the far
        // one, whichever was created first.
        const auto nearBox = [&] { mesh("Near", MeshShape::Box, {1, 0, 6}, {}, {1, 1, 1}, nullptr, green); };
        const auto farBox = [&] {
            mesh("Far", MeshShape::Box, {0, 0, 10}, {0, 30, 0}, {3, 3, 3}, nullptr, red);
        };
        if (nearFirst) {
            nearBox();
            farBox();
        } else {
            farBox();
            nearBox();
        }
        engine.runFrame();
        EXPECT_TRUE(colorNear(at(camera.worldToScreen({1, 0, 5.5F}).xy()), green)) << "near box's front";
        // The near box's left side faces the camera too: the box sits right of the camera.
        EXPECT_TRUE(colorNear(at(camera.worldToScreen({0.5F, 0, 6}).xy()), green)) << "near box's left side";
        // This point is left of the near box, where nothing hides the far one. It guards against
        // passing because the far box was not drawn at all.
        EXPECT_TRUE(colorNear(at(camera.worldToScreen({-1, -0.8F, 8.5F}).xy()), red)) << "far box around it";
    }
}

TEST_F(WorldMeshTest, FaceReachingBehindTheCameraShowsOnlyItsPartInFront) {
    const Camera& camera = perspectiveCamera();
    // A floor below the camera from 2 units behind it to 4 in front, its picture facing up.
    mesh("Floor", MeshShape::Quad, {0, -1, 1}, {90, 0, 0}, {2, 6, 1}, nullptr, blue);
    engine.runFrame();
    // The floor's length of 6 lies along z after the turn, from 1 - 3 = -2 to 1 + 3 = 4, so this
    // point at z = 3 is on the visible part.
    EXPECT_TRUE(colorNear(at(camera.worldToScreen({0, -1, 3}).xy()), blue));
    // A floor below the camera can only appear under the horizon at y = 60. Projecting its points
    // behind the camera without cutting them off would mirror them into the upper half, where this
    // probe is.
    EXPECT_TRUE(colorNear(at(80, 100), grey)) << "points behind the camera were drawn flipped";
}

TEST_F(WorldMeshTest, CameraImageFillsTheScreenBehindMeshesAndSprites) {
    const Camera& camera = perspectiveCamera();
    const Color yellow{1, 1, 0, 1};
    SceneObject& backgroundObject = scene().createObject("Camera Image");
    // The picture is 32 x 24, the same 4:3 shape as the screen, so cropping takes nothing away
    // here and both opposite screen corners must be covered.
    backgroundObject.addComponent<CameraBackground>()->texture = solid(yellow, 32, 24);
    mesh("Quad", MeshShape::Quad, {0, 0, 5}, {}, {2, 2, 1}, nullptr, green);
    sprite("Sprite", {2, 0, 5}, solid(red));
    engine.runFrame();
    EXPECT_TRUE(colorNear(at(0, 0), yellow));
    EXPECT_TRUE(colorNear(at(width - 1, height - 1), yellow));
    EXPECT_TRUE(colorNear(at(80, 60), green));
    EXPECT_TRUE(colorNear(at(camera.worldToScreen({2, 0, 5}).xy()), red));
}

TEST(CameraBackground, CropsThePictureToTheScreensShapeAroundItsCentre) {
    // The renderer serves only to create textures; its own size plays no part, as the screen's
    // size is passed to visibleSource.
    auto renderer = Renderer::createHeadless(8, 8);
    struct Case {
        const char* name;
        int textureWidth;
        int textureHeight;
        bool crop;
        Rect expected;
    };
    // The screen is 160 x 120, or 4:3. A 320 x 120 picture keeps its height and a width of 120 * 4
    // / 3 = 160, starting at (320 - 160) / 2 = 80. A 100 x 200 picture keeps its width and a
    // height of 75, starting at (200 - 75) / 2 = 62.5, so the result is not rounded to whole
    // pixels.
    const Case cases[] = {
        {"same shape", 400, 300, true, {0, 0, 400, 300}},
        {"wider: sides cut", 320, 120, true, {80, 0, 160, 120}},
        {"taller: top and bottom cut", 100, 200, true, {0, 62.5F, 100, 75}},
        {"stretched", 320, 120, false, {0, 0, 320, 120}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> rgba(static_cast<std::size_t>(c.textureWidth * c.textureHeight * 4),
                                             0);
        CameraBackground background;
        background.texture = renderer->createTexture(c.textureWidth, c.textureHeight, rgba);
        background.crop = c.crop;
        const Rect r = background.visibleSource(160, 120);
        EXPECT_FLOAT_EQ(r.x, c.expected.x);
        EXPECT_FLOAT_EQ(r.y, c.expected.y);
        EXPECT_FLOAT_EQ(r.width, c.expected.width);
        EXPECT_FLOAT_EQ(r.height, c.expected.height);
    }
}

} // namespace
} // namespace lumora::testing
