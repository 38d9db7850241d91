/*
 * Draws into a small headless renderer and checks the pixels it reads back, along with its texture
 * cache, memory count, clip stack, log and exceptions. A fixture gives each of its tests a fresh
 * 64x48 renderer, an empty log and a frame already begun in grey, so a grey pixel is one that
 * nothing has drawn on. Drawing counts y upwards while pixels are read from the top row down, and
 * a helper turns one into the other. Pictures come from PNG files saved into a temporary folder or
 * straight from bytes. Where a single colour would prove too little, whole frames are compared,
 * either with an earlier frame or with one drawn another way.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/render/TextRenderer.h"
#include "tests/engine/render/PixelAssert.h"
#include "tests/engine/render/TestFonts.h"
#include "tests/engine/store/TempFolder.h"

#include <array>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace lumora {
namespace {

// Components of 0 and 1 become the bytes 0 and 255 exactly, so these colours survive being saved
// and loaded.
constexpr Color red{1, 0, 0, 1};
constexpr Color green{0, 1, 0, 1};
constexpr Color blue{0, 0, 1, 1};
constexpr Color white{1, 1, 1, 1};
// Differs from every quadrant colour, so an untouched pixel cannot pass for a drawn one. 0.25 *
// 255 is 63.75, no whole byte, so comparing with it needs a little tolerance.
constexpr Color grey{0.25F, 0.25F, 0.25F, 1};

// A 4x4 picture whose quadrants are red (top-left), green (top-right), blue (bottom-left)
// and white (bottom-right), so every flip and rotation shows.
ImagePixels quadrantPicture() {
    ImagePixels image{4, 4, std::vector<std::uint8_t>(4 * 4 * 4)};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Rows of a picture run from the top, against the y of screen space.
            const bool top = y < 2;
            const bool left = x < 2;
            const Color c = top ? (left ? red : green) : (left ? blue : white);
            const auto i = static_cast<std::size_t>((y * 4 + x) * 4);
            image.rgba[i] = static_cast<std::uint8_t>(c.r * 255);
            image.rgba[i + 1] = static_cast<std::uint8_t>(c.g * 255);
            image.rgba[i + 2] = static_cast<std::uint8_t>(c.b * 255);
            image.rgba[i + 3] = 255;
        }
    }
    return image;
}

// Shared ground for the drawing tests. A test may draw at once, because SetUp has begun a frame,
// and may begin another whenever it needs a clean background.
class RendererTest : public testing::Test {
protected:
    static constexpr int width = 64;
    static constexpr int height = 48;

    void SetUp() override {
        // The log is reached through static calls and outlives a single test, so messages left by
        // an earlier one would spoil the checks for text and counts.
        Log::clear();
        renderer = Renderer::createHeadless(width, height);
        renderer->beginFrame(grey);
    }

    // Screen space has y up; readPixel takes SDL's top-left pixel coordinates.
    Color at(int x, int yUp) { return renderer->readPixel(x, height - 1 - yUp); }

    // Saves the picture under the same name at each call, so a second call in one test rewrites
    // the file and asks for the same path. The save is checked with EXPECT because ASSERT cannot
    // be used in a function that returns a value.
    std::shared_ptr<Texture> quadrantTexture() {
        const auto file = folder / "quadrants.png";
        EXPECT_TRUE(quadrantPicture().savePng(file));
        return renderer->loadTexture(file);
    }

    // Checks the four quadrants of a 16x16 square drawn at (16, 16).
    void expectQuadrants(const Color& bottomLeft, const Color& bottomRight, const Color& topRight,
                         const Color& topLeft) {
        // The square spans 16 to 32 and its quadrants meet at 24. The samples at 20 and 28 sit in
        // the middle of each quadrant, away from edges that scaling may blur, and (10, 10) lies
        // outside.
        EXPECT_TRUE(colorNear(at(20, 20), bottomLeft));
        EXPECT_TRUE(colorNear(at(28, 20), bottomRight));
        EXPECT_TRUE(colorNear(at(28, 28), topRight));
        EXPECT_TRUE(colorNear(at(20, 28), topLeft));
        EXPECT_TRUE(colorNear(at(10, 10), grey)) << "drawn outside the square";
    }

    // Members are destroyed in reverse order, so the renderer goes before the folder that holds
    // its files.
    TempFolder folder;
    std::unique_ptr<Renderer> renderer;
};

TEST_F(RendererTest, HeadlessHasTheAskedSizeAndSoftwareBackend) {
    EXPECT_TRUE(renderer->headless());
    EXPECT_EQ(renderer->width(), width);
    EXPECT_EQ(renderer->height(), height);
    EXPECT_EQ(renderer->backendName(), "software");
    // One side of zero is enough for the size to be refused.
    EXPECT_THROW(Renderer::createHeadless(0, 10), std::invalid_argument);
}

// The quad covers columns 0 to 9 and the lowest 8 rows, which are rows 40 to 47 counted from the
// top. The samples sit on both sides of its right and upper edges, so an error of one pixel shows.
TEST_F(RendererTest, FillsQuadFromTheBottomLeftOrigin) {
    renderer->fillQuad(Quad::fromRect({0, 0, 10, 8}), red);
    renderer->endFrame();
    EXPECT_TRUE(colorNear(renderer->readPixel(0, height - 1), red)) << "bottom-left pixel";
    EXPECT_TRUE(colorNear(renderer->readPixel(9, height - 8), red));
    EXPECT_TRUE(colorNear(renderer->readPixel(10, height - 1), grey)) << "right of the quad";
    EXPECT_TRUE(colorNear(renderer->readPixel(0, height - 9), grey)) << "above the quad";
    EXPECT_TRUE(colorNear(renderer->readPixel(0, 0), grey)) << "top-left pixel";
}

// Black at half alpha over white gives 0 * 0.5 + 1 * 0.5 = 0.5 in each colour, while the frame
// itself stays opaque.
TEST_F(RendererTest, BlendsTranslucentColour) {
    renderer->fillQuad(Quad::fromRect({0, 0, 10, 10}), white);
    renderer->fillQuad(Quad::fromRect({0, 0, 10, 10}), Color{0, 0, 0, 0.5F});
    EXPECT_TRUE(colorNear(at(5, 5), {0.5F, 0.5F, 0.5F, 1}));
}

TEST_F(RendererTest, FillsRotatedQuad) {
    // A diamond centred on (32, 24): its centre is covered, the corners of its bounding box are not.
    renderer->fillQuad(Quad{{{{32, 14}, {42, 24}, {32, 34}, {22, 24}}}}, blue);
    // The diamond reaches 10 from its centre, counting the x and y distances together. The two
    // grey samples are 8 + 8 = 16 away, yet inside the bounding box, so filling the box instead of
    // the shape would fail.
    EXPECT_TRUE(colorNear(at(32, 24), blue));
    EXPECT_TRUE(colorNear(at(24, 16), grey));
    EXPECT_TRUE(colorNear(at(40, 32), grey));
}

TEST_F(RendererTest, LoadsPictureWithItsNameSizeAndCache) {
    const auto texture = quadrantTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->name(), "quadrants");
    EXPECT_EQ(texture->width(), 4);
    EXPECT_EQ(texture->height(), 4);
    // Another spelling of the same path must find the same texture object, not load a second copy.
    EXPECT_EQ(renderer->loadTexture(folder / "." / "quadrants.png"), texture);
}

// Follows one path through the cache while its file changes. As long as someone holds the texture,
// the cache answers with it and ignores the new content; once the last holder is gone, the next
// load reads the file.
TEST_F(RendererTest, PictureIsReleasedWithItsLastHolderAndLoadedAgainWhenUsedAgain) {
    auto texture = quadrantTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(renderer->textureBytes(), 4U * 4U * 4U) << "one copy of the picture";
    // The file changes on disk: a 2x2 green picture now.
    const ImagePixels greenSquare{2, 2, {0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255}};
    ASSERT_TRUE(greenSquare.savePng(folder / "quadrants.png"));
    EXPECT_EQ(renderer->loadTexture(folder / "quadrants.png"), texture) << "shared while held";
    // The test's pointer is the last holder, so the cache itself must not keep the picture alive.
    texture.reset();
    EXPECT_EQ(renderer->textureBytes(), 0U) << "freed with its last holder";
    const auto again = renderer->loadTexture(folder / "quadrants.png");
    ASSERT_NE(again, nullptr);
    // A width of 2 instead of 4 shows that the changed file was read.
    EXPECT_EQ(again->width(), 2);
    renderer->drawTexture(*again, again->bounds(), Quad::fromRect({16, 16, 16, 16}));
    EXPECT_TRUE(colorNear(at(20, 20), green));
}

// One way of laying the quadrant picture onto the 16x16 square. The destination's corners are
// listed in the picture's own order (bottom-left, bottom-right, top-right, top-left), whereas the
// expected colours go by place on the screen.
struct Placement {
    const char* label;
    Quad destination;
    std::array<Color, 4> expected; // bottom-left, bottom-right, top-right, top-left of the square
};

// GoogleTest finds this by argument lookup and prints the label in place of the raw bytes when a
// case fails.
void PrintTo(const Placement& value, std::ostream* out) {
    *out << value.label;
}

// Each case gets the fixture's fresh renderer as well as its parameter.
class TexturePlacement : public RendererTest, public testing::WithParamInterface<Placement> {};

// Draws the whole picture once to the case's destination. Four different colours tell every turn
// and mirroring apart, as no two of them leave the quadrants in the same places.
TEST_P(TexturePlacement, DrawsTheTextureTheRightWayRound) {
    const auto texture = quadrantTexture();
    ASSERT_NE(texture, nullptr);
    renderer->drawTexture(*texture, texture->bounds(), GetParam().destination);
    renderer->endFrame();
    const auto& e = GetParam().expected;
    expectQuadrants(e[0], e[1], e[2], e[3]);
}

// For the quarter turn, the blue corner goes to (32, 16), white to (32, 32), green to (16, 32) and
// red to (16, 16). Read by place from the bottom-left, that is red, blue, white, green. The labels
// become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Quads, TexturePlacement,
    testing::Values(
        Placement{"upright", Quad::fromRect({16, 16, 16, 16}), {blue, white, green, red}},
        // Picture turned a quarter anticlockwise: its bottom-left corner lands bottom-right.
        Placement{"quarterTurn", Quad{{{{32, 16}, {32, 32}, {16, 32}, {16, 16}}}}, {red, blue, white, green}},
        Placement{"mirrored", Quad{{{{32, 16}, {16, 16}, {16, 32}, {32, 32}}}}, {white, blue, red, green}},
        Placement{"flippedVertically",
                  Quad{{{{16, 32}, {32, 32}, {32, 16}, {16, 16}}}},
                  {red, green, white, blue}}),
    [](const testing::TestParamInfo<Placement>& param) { return param.param.label; });

// Cuts a 2x2 block out of the 4x4 picture, so one colour fills the square. Were the source counted
// from the top, {0, 0, 2, 2} would give red instead of blue.
TEST_F(RendererTest, SourceRectangleCountsFromTheTexturesBottomLeft) {
    const auto texture = quadrantTexture();
    ASSERT_NE(texture, nullptr);
    renderer->drawTexture(*texture, {0, 0, 2, 2}, Quad::fromRect({16, 16, 16, 16}));
    expectQuadrants(blue, blue, blue, blue);
    // The picture is opaque, so this draw fully replaces the one before and no new frame is
    // needed.
    renderer->drawTexture(*texture, {2, 2, 2, 2}, Quad::fromRect({16, 16, 16, 16}));
    expectQuadrants(green, green, green, green);
}

// The white quadrant times the tint gives the tint itself, which makes it the one to sample.
TEST_F(RendererTest, TintMultipliesTexture) {
    const auto texture = quadrantTexture();
    ASSERT_NE(texture, nullptr);
    renderer->beginFrame(Color::black());
    renderer->drawTexture(*texture, texture->bounds(), Quad::fromRect({16, 16, 16, 16}), {1, 0.5F, 1, 1});
    EXPECT_TRUE(colorNear(at(28, 20), {1, 0.5F, 1, 1})) << "white quadrant";
    // Had this draw any effect, the untinted white would raise the green channel from 0.5 back
    // towards 1.
    renderer->drawTexture(*texture, texture->bounds(), Quad::fromRect({16, 16, 16, 16}), {1, 1, 1, 0});
    EXPECT_TRUE(colorNear(at(28, 20), {1, 0.5F, 1, 1})) << "a fully transparent tint draws nothing";
}

// Covers both forms of the call: three vertices without indices or texture, and four textured
// corners joined by indices.
TEST_F(RendererTest, DrawsGeometryWithVertexColoursAndTexture) {
    const std::array<Vertex, 3> triangle{{{{0, 0}, red, {}}, {{40, 0}, red, {}}, {{0, 40}, red, {}}}};
    renderer->drawGeometry(nullptr, triangle);
    // The slanted side runs along x + y = 40, so (5, 5) lies inside and (30, 30), with a sum of
    // 60, outside.
    EXPECT_TRUE(colorNear(at(5, 5), red));
    EXPECT_TRUE(colorNear(at(30, 30), grey));

    // The triangle covered (10, 10), which expectQuadrants needs to find grey, so the square
    // starts on a clean frame.
    renderer->beginFrame(grey);
    const auto texture = quadrantTexture();
    ASSERT_NE(texture, nullptr);
    // uv (0, 0) is the texture's bottom-left corner.
    const std::array<Vertex, 4> square{{{{16, 16}, white, {0, 0}},
                                        {{32, 16}, white, {1, 0}},
                                        {{32, 32}, white, {1, 1}},
                                        {{16, 32}, white, {0, 1}}}};
    // Two triangles that share the diagonal from the bottom-left to the top-right corner.
    const std::array<int, 6> indices{0, 1, 2, 0, 2, 3};
    renderer->drawGeometry(texture.get(), square, indices);
    expectQuadrants(blue, white, green, red);
}

// Each call breaks one rule: without indices the number of vertices must be a multiple of three,
// indices must lie from 0 to one below the vertex count, and they too must come in threes.
TEST_F(RendererTest, RejectsBrokenGeometry) {
    const std::array<Vertex, 4> four{};
    EXPECT_THROW(renderer->drawGeometry(nullptr, four), std::invalid_argument) << "4 vertices, no indices";
    // With four vertices the last valid index is 3, so 4 is the first one out of range.
    const std::array<int, 3> outside{0, 1, 4};
    EXPECT_THROW(renderer->drawGeometry(nullptr, four, outside), std::invalid_argument);
    const std::array<int, 3> negative{0, -1, 2};
    EXPECT_THROW(renderer->drawGeometry(nullptr, four, negative), std::invalid_argument);
    // All four indices are in range here, so only their number can be the reason for the refusal.
    const std::array<int, 4> partial{0, 1, 2, 3};
    EXPECT_THROW(renderer->drawGeometry(nullptr, four, partial), std::invalid_argument);
}

// Clips nest: a pushed rectangle can only narrow what is in force, and popping brings back the
// state before it. 0 to 20 and 10 to 40 overlap from 10 to 20 on both axes.
TEST_F(RendererTest, ClipsToTheIntersectionOfPushedRectangles) {
    renderer->pushClip({0, 0, 20, 20});
    renderer->pushClip({10, 10, 30, 30});
    renderer->fillQuad(Quad::fromRect({0, 0, 64, 48}), red);
    EXPECT_TRUE(colorNear(at(15, 15), red));
    EXPECT_TRUE(colorNear(at(5, 5), grey)) << "outside the inner rectangle";
    EXPECT_TRUE(colorNear(at(25, 25), grey)) << "outside the outer rectangle";

    renderer->popClip();
    renderer->fillQuad(Quad::fromRect({0, 0, 64, 48}), blue);
    EXPECT_TRUE(colorNear(at(5, 5), blue));
    // (25, 25) lies in the rectangle just popped but not in the outer one, so the pop must restore
    // the outer clip and not lift clipping altogether.
    EXPECT_TRUE(colorNear(at(25, 25), grey)) << "the outer clip still holds";

    renderer->popClip();
    renderer->fillQuad(Quad::fromRect({60, 40, 4, 8}), green);
    EXPECT_TRUE(colorNear(at(62, 44), green)) << "no clip once all are popped";
    // A pop without a matching push is an error of the caller and throws.
    EXPECT_THROW(renderer->popClip(), std::logic_error);
}

// The two rectangles share no pixel. An empty intersection has to mean that nothing is drawn, and
// must not be taken for no clip at all, so a fill, a picture and a triangle are each tried against
// it.
TEST_F(RendererTest, DisjointClipsDrawNothing) {
    const auto texture = quadrantTexture();
    ASSERT_NE(texture, nullptr);
    renderer->pushClip({0, 0, 10, 10});
    renderer->pushClip({30, 30, 10, 10});
    renderer->fillQuad(Quad::fromRect({0, 0, 64, 48}), red);
    renderer->drawTexture(*texture, texture->bounds(), Quad::fromRect({0, 0, 64, 48}));
    const std::array<Vertex, 3> triangle{{{{0, 0}, red, {}}, {{64, 0}, red, {}}, {{0, 48}, red, {}}}};
    renderer->drawGeometry(nullptr, triangle);
    // One point in the first rectangle only, one in the second only and one in neither.
    for (const auto& [x, y] : std::array<std::pair<int, int>, 3>{{{5, 5}, {35, 35}, {20, 20}}}) {
        EXPECT_TRUE(colorNear(at(x, y), grey)) << x << ", " << y;
    }
    renderer->popClip();
    renderer->popClip();
}

// Compares a saved frame byte by byte with readPixels, for both encodings. The captures are taken
// while the frame is still open, so they must include what has been drawn up to that moment.
TEST_F(RendererTest, CaptureWritesPngThatDecodesToTheFrame) {
    const auto texture = quadrantTexture();
    ASSERT_NE(texture, nullptr);
    renderer->fillQuad(Quad::fromRect({2, 3, 20, 10}), Color{0.2F, 0.6F, 0.9F, 1});
    renderer->drawTexture(*texture, texture->bounds(), Quad::fromRect({30, 10, 16, 16}));
    // Each capture after the first may reuse the memory of the one before: each shows its own frame.
    int capture = 0;
    // Fast comes twice, so that one fast capture directly follows another.
    for (const PngEncoding encoding : {PngEncoding::Compact, PngEncoding::Fast, PngEncoding::Fast}) {
        SCOPED_TRACE(encoding == PngEncoding::Fast ? "fast" : "compact");
        // The red value grows by 0.1 with each pass, so a capture that still showed the previous
        // frame would differ from the pixels read here.
        renderer->fillQuad(Quad::fromRect({50, 30, 5, 5}), Color{0.1F * static_cast<float>(++capture), 0, 0, 1});
        const ImagePixels frame = renderer->readPixels();
        const auto file = folder / "frame.png";
        ASSERT_TRUE(renderer->capturePng(file, encoding));
        const ImagePixels decoded = ImagePixels::load(file);
        ASSERT_EQ(decoded.width, width);
        ASSERT_EQ(decoded.height, height);
        EXPECT_EQ(decoded.rgba, frame.rgba);
        // Row 0 is the top of the frame.
        const auto bottomLeft = static_cast<std::size_t>(((height - 4) * width + 2) * 4);
        // The index points at row 44 from the top and column 2, which is the quad's bottom-left
        // pixel at (2, 3). Its blue is 0.9 * 255 = 229.5, rounded up to 230.
        EXPECT_EQ(decoded.rgba[bottomLeft + 2], 230) << "blue channel of the filled quad";
    }
    renderer->endFrame();
}

TEST_F(RendererTest, CaptureIntoMissingFolderFails) {
    for (const PngEncoding encoding : {PngEncoding::Compact, PngEncoding::Fast}) {
        // Cleared for each encoding, or the message from the first would satisfy the check for the
        // second.
        Log::clear();
        EXPECT_FALSE(renderer->capturePng(folder / "no-such-folder" / "frame.png", encoding));
        EXPECT_TRUE(Log::contains("cannot save"));
    }
}

// The text "truncated" is a marker as well: the test puts the first half of a real PNG in its
// place.
struct BrokenFile {
    const char* label;
    std::string bytes; // the file's content; "missing" writes no file
};

void PrintTo(const BrokenFile& value, std::ostream* out) {
    *out << value.label;
}

// Uses the fixture for its folder, renderer and cleared log.
class BrokenPicture : public RendererTest, public testing::WithParamInterface<BrokenFile> {};

// Prepares the file that the case describes, then asks both ways of loading for it. The pixel
// loader must return an empty picture and the renderer a null texture, neither of them throwing,
// and the log must name the file.
TEST_P(BrokenPicture, FailsCleanly) {
    const auto file = folder / "broken.png";
    if (GetParam().bytes != "missing") {
        std::string bytes = GetParam().bytes;
        if (bytes == "truncated") {
            ASSERT_TRUE(quadrantPicture().savePng(file));
            std::ifstream in(file, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
            // Half of the file keeps the signature and the start of the data, so the failure comes
            // only after a good beginning.
            bytes.resize(bytes.size() / 2);
        }
        // Truncating first matters for the halved picture, as the whole one is still on disk and
        // its second half would otherwise remain.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }
    EXPECT_TRUE(ImagePixels::load(file).empty());
    EXPECT_EQ(renderer->loadTexture(file), nullptr);
    EXPECT_TRUE(Log::contains("broken.png"));
}

// "headerOnly" has the correct PNG signature and nothing after it, while "garbage" fails from the
// first byte.
INSTANTIATE_TEST_SUITE_P(Files, BrokenPicture,
                         testing::Values(BrokenFile{"missing", "missing"}, BrokenFile{"empty", ""},
                                         BrokenFile{"garbage", std::string(300, '\x5a')},
                                         BrokenFile{"headerOnly", "\x89PNG\r\n\x1a\n"},
                                         BrokenFile{"truncated", "truncated"}),
                         [](const testing::TestParamInfo<BrokenFile>& param) { return param.param.label; });

// Fills a texture made from bytes with white, draws it, changes the bytes and draws it again
// through the same texture object.
TEST_F(RendererTest, MadeTexturesUpdateInPlace) {
    // 16x16 drawn at 16x16, so no filtering blurs the quadrants.
    std::vector<std::uint8_t> pixels(16 * 16 * 4, 255);
    const auto texture = renderer->createTexture(16, 16, pixels, "camera");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->name(), "camera");
    renderer->drawTexture(*texture, texture->bounds(), Quad::fromRect({16, 16, 16, 16}));
    expectQuadrants(white, white, white, white);

    for (std::size_t row = 0; row < 16; ++row) {
        for (std::size_t column = 0; column < 16; ++column) {
            const bool topLeft = row < 8 && column < 8; // rows run from the top
            // Only the red byte changes. White without red is cyan, so three quadrants turn cyan
            // and the top-left one stays white.
            pixels[(row * 16 + column) * 4] = topLeft ? 255 : 0;
        }
    }
    // The texture copies nothing by itself when the vector changes, so the new bytes have to be
    // handed over before the next draw.
    renderer->updateTexture(*texture, pixels);
    renderer->drawTexture(*texture, texture->bounds(), Quad::fromRect({16, 16, 16, 16}));
    const Color cyan{0, 1, 1, 1};
    expectQuadrants(cyan, cyan, cyan, white);
}

// Draws without scaling or turning at places where the picture must be cut: across two frame
// corners and by a clip. A faded draw and a draw over a fill check the blending.
TEST_F(RendererTest, PicturesAtTheirOwnSizeBlendAndStayInsideFrameAndClip) {
    // A 16x16 picture, half-transparent orange, drawn at its own size.
    std::vector<std::uint8_t> pixels(16 * 16 * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = 255;
        pixels[i + 1] = 128;
        pixels[i + 2] = 0;
        pixels[i + 3] = 128;
    }
    const auto texture = renderer->createTexture(16, 16, pixels, "orange");
    ASSERT_NE(texture, nullptr);
    // The picture's alpha as a fraction, about 0.502. Over grey, red becomes 0.502 + 0.25 * 0.498,
    // about 0.63. The tint of the faded draw halves the alpha once more, which gives about 0.44.
    const float a = 128.0F / 255;
    const Color blended{1 * a + grey.r * (1 - a), 0.5F * a + grey.g * (1 - a), grey.b * (1 - a), 1};
    const Color faded{1 * a / 2 + grey.r * (1 - a / 2), 0.5F * a / 2 + grey.g * (1 - a / 2),
                      grey.b * (1 - a / 2), 1};

    // Spans -8 to 8, so just its upper right quarter is visible and (8, 8) is the first pixel
    // beyond it.
    renderer->drawTexture(*texture, texture->bounds(), Quad::fromRect({-8, -8, 16, 16}));
    // Spans 56 to 72 across and 40 to 56 up, past the frame's right and upper edges. (63, 47) is
    // the frame's last pixel and (55, 39) lies just outside the picture.
    renderer->drawTexture(*texture, texture->bounds(), Quad::fromRect({56, 40, 16, 16}));
    renderer->drawTexture(*texture, texture->bounds(), Quad::fromRect({20, 20, 16, 16}), {1, 1, 1, 0.5F});
    EXPECT_TRUE(colorNear(at(0, 0), blended)) << "the part inside the frame";
    EXPECT_TRUE(colorNear(at(8, 8), grey));
    EXPECT_TRUE(colorNear(at(63, 47), blended));
    EXPECT_TRUE(colorNear(at(55, 39), grey));
    EXPECT_TRUE(colorNear(at(28, 28), faded));

    renderer->beginFrame(grey);
    // The clip covers 10 to 14 and the picture 4 to 20, so the grey samples below are inside the
    // picture and kept clear by the clip alone.
    renderer->pushClip({10, 10, 4, 4});
    renderer->drawTexture(*texture, texture->bounds(), Quad::fromRect({4, 4, 16, 16}));
    renderer->popClip();
    EXPECT_TRUE(colorNear(at(11, 11), blended));
    EXPECT_TRUE(colorNear(at(9, 11), grey)) << "left of the clip";
    EXPECT_TRUE(colorNear(at(11, 14), grey)) << "above the clip";

    // Drawn after a queued fill, the picture lands on top of it.
    renderer->beginFrame(grey);
    // White instead of grey underneath, so the result tells whether the fill was carried out
    // before the picture.
    renderer->fillQuad(Quad::fromRect({0, 0, 64, 48}), white);
    renderer->drawTexture(*texture, texture->bounds(), Quad::fromRect({20, 20, 16, 16}));
    // Over white, red stays 1, green becomes 0.5 * 0.502 + 0.498, about 0.75, and blue about 0.5.
    // If the fill came last, the pixel would be plain white.
    EXPECT_TRUE(colorNear(at(28, 28), {1, 0.5F * a + (1 - a), 1 - a, 1}));
}

// Draws an 8x8 texture at two other sizes, changes it, and draws both sizes again. Any resized
// copy kept from the first round must be dropped by the update, for the second size as well as the
// first.
TEST_F(RendererTest, ResizedDrawsFollowTextureUpdates) {
    std::vector<std::uint8_t> pixels(8 * 8 * 4, 255);
    const auto texture = renderer->createTexture(8, 8, pixels);
    ASSERT_NE(texture, nullptr);
    renderer->drawTexture(*texture, texture->bounds(), Quad::fromRect({16, 16, 16, 16}));
    renderer->drawTexture(*texture, texture->bounds(), Quad::fromRect({40, 8, 12, 12}));
    EXPECT_TRUE(colorNear(at(24, 24), white));
    EXPECT_TRUE(colorNear(at(46, 14), white));

    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        // Taking green away from white leaves magenta, a change that no blur or rounding could
        // hide.
        pixels[i + 1] = 0; // white to magenta
    }
    renderer->updateTexture(*texture, pixels);
    renderer->drawTexture(*texture, texture->bounds(), Quad::fromRect({16, 16, 16, 16}));
    renderer->drawTexture(*texture, texture->bounds(), Quad::fromRect({40, 8, 12, 12}));
    const Color magenta{1, 0, 1, 1};
    EXPECT_TRUE(colorNear(at(24, 24), magenta)) << "no stale resized copy";
    EXPECT_TRUE(colorNear(at(46, 14), magenta));
}

// Large enough to let its own pixels go when drawn only smaller; every pixel differs from its neighbours.
ImagePixels largePicture() {
    constexpr int side = 512;
    ImagePixels image{side, side, std::vector<std::uint8_t>(static_cast<std::size_t>(side * side * 4))};
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const auto i = static_cast<std::size_t>((y * side + x) * 4);
            // The cast keeps the low byte, so the values start again after 256 pixels while
            // adjacent ones still differ.
            image.rgba[i] = static_cast<std::uint8_t>(x);
            image.rgba[i + 1] = static_cast<std::uint8_t>(y);
            image.rgba[i + 2] = static_cast<std::uint8_t>((x * 7) ^ (y * 3));
            image.rgba[i + 3] = 255;
        }
    }
    return image;
}

// Follows the memory of a 512x512 picture. Drawn small for many frames, it keeps only the resized
// copy; needed at another size, it is read from its file again; drawn once at its own size, it
// stays whole. A second renderer, which draws no long run of small frames, supplies the pixels to
// compare with.
TEST_F(RendererTest, LargePictureDrawnOnlySmallerKeepsItsCopyAndReadsItsFileAgainWhenNeeded) {
    const auto file = folder / "large.png";
    ASSERT_TRUE(largePicture().savePng(file));
    // Runs complete frames from begin to end, since the pixels are let go only after a run of
    // frames and not after a number of draws.
    const auto frames = [](Renderer& on, const Texture& texture, const Quad& where, int count) {
        for (int i = 0; i < count; ++i) {
            on.beginFrame(grey);
            on.drawTexture(texture, texture.bounds(), where);
            on.endFrame();
        }
    };
    const std::size_t whole = 512U * 512U * 4U;
    const Quad small = Quad::fromRect({8, 8, 16, 16});
    auto texture = renderer->loadTexture(file);
    ASSERT_NE(texture, nullptr);
    frames(*renderer, *texture, small, 1);
    // Taken after a single frame, as the reference for the picture drawn later from the resized
    // copy alone.
    const ImagePixels first = renderer->readPixels();
    frames(*renderer, *texture, small, 120);
    // 16 * 16 * 4 = 1024 bytes, against 1,048,576 for the whole picture.
    EXPECT_EQ(renderer->textureBytes(), 16U * 16U * 4U) << "only the resized copy is kept";
    EXPECT_EQ(renderer->readPixels().rgba, first.rgba);

    // Needed at another size, then at its own: the same pixels as a renderer that kept it whole.
    const auto kept = Renderer::createHeadless(width, height);
    const auto keptTexture = kept->loadTexture(file);
    // The 24x24 square needs a new resize, which the 16x16 copy cannot supply. The second one
    // shows the picture at its own 512x512, with the frame cutting out a part of it.
    for (const Quad& where : {Quad::fromRect({8, 8, 24, 24}), Quad::fromRect({-100, -100, 512, 512})}) {
        frames(*renderer, *texture, where, 1);
        frames(*kept, *keptTexture, where, 1);
        EXPECT_EQ(renderer->readPixels().rgba, kept->readPixels().rgba);
    }
    frames(*renderer, *texture, small, 120);
    // The same 120 small frames that freed the pixels before must not free them now, because the
    // picture has been drawn at its own size in between.
    EXPECT_GE(renderer->textureBytes(), whole) << "drawn at its own size: kept whole";

    // Its file gone, a picture that let its pixels go draws nothing more, and says so once.
    const auto goneFile = folder / "gone.png";
    // A copy under another name gives a separate texture, with no history of being drawn at its
    // own size.
    std::filesystem::copy_file(file, goneFile);
    auto gone = renderer->loadTexture(goneFile);
    ASSERT_NE(gone, nullptr);
    // The pixels must be let go before the file is removed, or the next draw would have no need to
    // read it.
    frames(*renderer, *gone, small, 120);
    std::filesystem::remove(goneFile);
    // Three frames fail to draw the picture, but the message may be logged only once. The size
    // differs from the small one, so the resized copy cannot serve.
    frames(*renderer, *gone, Quad::fromRect({8, 8, 24, 24}), 3);
    EXPECT_TRUE(colorNear(at(20, 20), grey));
    EXPECT_EQ(Log::count("no longer drawn"), 1U);
}

// Sets up three pictures: one drawn on top, one that an opaque fill can cover, and one loaded but
// not drawn. Shedding after the covered frame must free the last two and keep the first, and a
// shed picture must come back unchanged, either from its file or from pixels decoded beforehand.
TEST_F(RendererTest, PicturesTheLastFrameDidNotShowAreShedAndComeBackTheSame) {
    const auto shownFile = folder / "shown.png";
    const auto hiddenFile = folder / "hidden.png";
    ASSERT_TRUE(quadrantPicture().savePng(shownFile));
    ASSERT_TRUE(largePicture().savePng(hiddenFile));
    auto shown = renderer->loadTexture(shownFile);
    auto hidden = renderer->loadTexture(hiddenFile);
    auto unused = quadrantTexture();
    ASSERT_TRUE(shown && hidden && unused);
    const Quad whole = Quad::fromRect({0, 0, width, height});
    const Quad square = Quad::fromRect({16, 16, 16, 16});
    // Draws the hidden picture over the whole frame, covers it with white on request, and puts the
    // shown picture on top. The order decides what is visible.
    const auto frame = [&](bool covered) {
        renderer->beginFrame(grey);
        renderer->drawTexture(*hidden, hidden->bounds(), whole);
        if (covered) {
            renderer->fillQuad(whole, white);
        }
        renderer->drawTexture(*shown, shown->bounds(), square);
        renderer->endFrame();
    };
    frame(false);
    // Kept to compare with the frame drawn after the hidden picture has been shed.
    const ImagePixels uncovered = renderer->readPixels();
    frame(true);
    const std::size_t before = renderer->textureBytes();
    // The covered frame is the last one finished, and that is the frame by which pictures count as
    // seen or unseen.
    renderer->shedUnseen();
    EXPECT_TRUE(Renderer::holdsPixels(*shown));
    EXPECT_FALSE(Renderer::holdsPixels(*hidden)) << "under an opaque fill";
    EXPECT_FALSE(Renderer::holdsPixels(*unused)) << "not drawn at all";
    const std::size_t large = 512U * 512U * 4U;
    // The large picture alone takes 1,048,576 bytes, so a total below that proves its pixels are
    // gone.
    EXPECT_GE(before, large);
    EXPECT_LT(renderer->textureBytes(), large) << "only the shown picture is kept";

    // Uncovered again, the shed picture is read from its file: the same frame as before.
    frame(false);
    EXPECT_EQ(renderer->readPixels().rgba, uncovered.rgba);
    // Drawing it was enough to bring the pixels back; no new load was asked for.
    EXPECT_TRUE(Renderer::holdsPixels(*hidden));

    // Loaded again with its pixels decoded already (a scene load prepared it), a shed picture
    // takes them instead of reading its file when drawn.
    renderer->shedUnseen();
    ASSERT_FALSE(Renderer::holdsPixels(*unused));
    const auto quadrants = folder / "quadrants.png";
    const auto decoded = Renderer::decodePicture(quadrants);
    // With the file removed after decoding, the pixels can only come from those handed over.
    std::filesystem::remove(quadrants);
    // The texture is still held, so the load must return the same object, filled again, and not a
    // new one.
    EXPECT_EQ(renderer->loadTexture(quadrants, decoded), unused);
    EXPECT_TRUE(Renderer::holdsPixels(*unused));
    renderer->beginFrame(grey);
    renderer->drawTexture(*unused, unused->bounds(), square);
    expectQuadrants(blue, white, green, red);
    // No draw in the whole test may have failed for want of a file.
    EXPECT_EQ(Log::count("no longer drawn"), 0U);
}

// Checks the refusals: a byte count that does not match the size, a side of zero, an update of a
// loaded picture, and a texture drawn by a renderer that did not make it.
TEST_F(RendererTest, RejectsWrongPixelCountsAndForeignTextures) {
    // Three pixels of 4 bytes, where a 2x2 picture needs 16 bytes.
    const std::vector<std::uint8_t> small(3 * 4);
    EXPECT_THROW(renderer->createTexture(2, 2, small), std::invalid_argument);
    EXPECT_THROW(renderer->createTexture(0, 2, {}), std::invalid_argument);
    const std::vector<std::uint8_t> pixels(2 * 2 * 4);
    const auto made = renderer->createTexture(2, 2, pixels);
    ASSERT_NE(made, nullptr);
    EXPECT_THROW(renderer->updateTexture(*made, small), std::invalid_argument);

    const auto loaded = quadrantTexture();
    ASSERT_NE(loaded, nullptr);
    // The right number of bytes for the 4x4 picture, so the size cannot be the reason for the
    // refusal.
    const std::vector<std::uint8_t> sixteen(4 * 4 * 4);
    EXPECT_THROW(renderer->updateTexture(*loaded, sixteen), std::invalid_argument)
        << "loaded pictures are fixed";

    // A texture belongs to the renderer that made it, so another one must refuse to draw it.
    const auto other = Renderer::createHeadless(8, 8);
    EXPECT_THROW(other->drawTexture(*made, made->bounds(), Quad::fromRect({0, 0, 8, 8})),
                 std::invalid_argument);
}

// A holder may keep its texture longer than the renderer lives. The size must still be readable
// then, and letting go of the texture afterwards must do no harm.
TEST_F(RendererTest, TexturesOutlivingTheirRendererAreHarmless) {
    auto texture = quadrantTexture();
    ASSERT_NE(texture, nullptr);
    renderer.reset();
    EXPECT_EQ(texture->width(), 4);
    texture.reset(); // must not free pixels the renderer already freed
}

// Resizes twice, with a loaded picture made before the first and a text texture made between the
// two. Both must still draw afterwards without being asked for again.
TEST_F(RendererTest, ResizeKeepsTextures) {
    const auto texture = quadrantTexture();
    ASSERT_NE(texture, nullptr);
    renderer->resize(100, 80);
    EXPECT_EQ(renderer->width(), 100);
    EXPECT_EQ(renderer->height(), 80);
    renderer->beginFrame(grey);
    renderer->drawTexture(*texture, texture->bounds(), Quad::fromRect({0, 0, 16, 16}));
    // The frame is now 80 high, so its lowest row is 79.
    EXPECT_TRUE(colorNear(renderer->readPixel(2, 79), blue)) << "bottom-left of the new, taller frame";
    const auto words = renderer->text().texture("Oi", TextStyle{testfonts::comicNeue});
    ASSERT_NE(words, nullptr);
    // From here on the text has gone through one resize and the picture through two.
    renderer->resize(90, 70);
    renderer->beginFrame(white);
    renderer->drawTexture(
        *words, words->bounds(),
        Quad::fromRect({0, 0, static_cast<float>(words->width()), static_cast<float>(words->height())}));
    renderer->drawTexture(*texture, texture->bounds(), Quad::fromRect({70, 50, 16, 16}));
    // Row 8 from the top of a 70-high frame is y = 61. The picture spans 50 to 66 up and 70 to 86
    // across, so (74, 61) falls in its red top-left quadrant.
    EXPECT_TRUE(colorNear(renderer->readPixel(74, 8), red))
        << "the loaded picture moved to the second canvas";
    bool inked = false;
    for (int x = 0; x < words->width(); ++x) {
        // The text was drawn at its own size from the bottom-left corner, so it takes up the
        // lowest rows of the 70.
        for (int y = 70 - words->height(); y < 70; ++y) {
            // On a white frame, a red value below one half can only come from the text.
            inked = inked || renderer->readPixel(x, y).r < 0.5F;
        }
    }
    EXPECT_TRUE(inked) << "cached text moved too";
    // Columns now run from 0 to 89.
    EXPECT_THROW(renderer->readPixel(100, 0), std::out_of_range);
    EXPECT_THROW(renderer->resize(-1, 5), std::invalid_argument);
}

// A picture laid onto a parallelogram by the renderer's own blitter looks as the software
// renderer's triangles draw it: the same pixels covered, the same texels read and blended.
struct TurnCase {
    // One placement for the comparison of the two drawing paths. The angle is in degrees and turns
    // anticlockwise about the centre.
    const char* label;
    float degrees;
    Vec2 size;   // of the picture on the screen
    Vec2 centre; // near a frame edge, the picture is cut there
    Color tint;
};

void PrintTo(const TurnCase& value, std::ostream* out) {
    *out << value.label;
}

class TurnedPicture : public RendererTest, public testing::WithParamInterface<TurnCase> {};

// Draws one picture twice on the same background, through drawTexture and through drawGeometry,
// and compares every pixel of the two frames that does not lie close to the outline.
TEST_P(TurnedPicture, MatchesTheTrianglePath) {
    // Colours and alpha change smoothly, so a texel's neighbour is close to it.
    constexpr int side = 24;
    std::vector<std::uint8_t> pixels(side * side * 4);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const auto i = static_cast<std::size_t>((y * side + x) * 4);
            // Red and green step by 10 from one texel to the next and alpha by 4, and with a side
            // of 24 none of them wraps: the highest is 230 and the lowest alpha 163.
            pixels[i] = static_cast<std::uint8_t>(x * 10);
            pixels[i + 1] = static_cast<std::uint8_t>(y * 10);
            pixels[i + 2] = 200;
            pixels[i + 3] = static_cast<std::uint8_t>(255 - x * 4);
        }
    }
    const TurnCase& c = GetParam();
    const float turn = c.degrees * 3.14159265F / 180;
    // Half the width along the turned x axis and half the height along the turned y axis, so the
    // corners are the centre plus or minus each. At 45 degrees with a 24x24 size, the bottom-left
    // corner lands at about (32, 7).
    const Vec2 right = Vec2{std::cos(turn), std::sin(turn)} * (c.size.x / 2);
    const Vec2 up = Vec2{-std::sin(turn), std::cos(turn)} * (c.size.y / 2);
    const Quad quad{{{c.centre - right - up, c.centre + right - up, c.centre + right + up, c.centre - right + up}}};
    // The same corners, tint and picture edges as in the drawTexture call, so that only the way of
    // drawing differs.
    const std::array<Vertex, 4> corners{{{quad.corners[0], c.tint, {0, 0}},
                                         {quad.corners[1], c.tint, {1, 0}},
                                         {quad.corners[2], c.tint, {1, 1}},
                                         {quad.corners[3], c.tint, {0, 1}}}};
    const std::array<int, 6> indices{0, 1, 2, 0, 2, 3};

    const auto texture = renderer->createTexture(side, side, pixels);
    renderer->drawTexture(*texture, texture->bounds(), quad, c.tint);
    const ImagePixels own = renderer->readPixels();
    // Wipes the first picture, or the second would blend with it.
    renderer->beginFrame(grey);
    renderer->drawGeometry(texture.get(), corners, indices);
    const ImagePixels triangles = renderer->readPixels();

    // Pixel centres in screen space against the outline: how far inside (negative outside).
    const auto inside = [&](float x, float y) {
        float least = 1e9F;
        for (std::size_t k = 0; k < 4; ++k) {
            const Vec2 a = quad.corners[k];
            const Vec2 edge = quad.corners[(k + 1) % 4] - a;
            const float length = std::sqrt(edge.x * edge.x + edge.y * edge.y);
            // The cross product over the edge's length is the distance to that edge, positive on
            // its left. The corners run anticlockwise, so a point inside is left of all four edges
            // and the smallest value tells how deep it lies. For an edge from (0, 0) to (10, 0),
            // the point (5, 3) gives 30 / 10 = 3.
            least = std::min(least, (edge.x * (y - a.y) - edge.y * (x - a.x)) / length);
        }
        return least;
    };
    // The triangles place their corners on whole pixels, so the two agree to a pixel at the
    // outline and to a texel's step (more where the picture shrinks) within it.
    const int texelsPerPixel = static_cast<int>(std::ceil(side / std::min(c.size.x, c.size.y)));
    // Twelve covers a step of one texel, at most 10 in a channel. A 9x7 picture passes 24 / 7,
    // rounded up to 4, texels per pixel and gets 48; at 60x50 it is one texel and 12.
    const int tolerance = 12 * std::max(1, texelsPerPixel);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float depth = inside(static_cast<float>(x) + 0.5F, static_cast<float>(y) + 0.5F);
            // Close to the outline one path may cover a pixel that the other leaves out, so a band
            // of 1.5 pixels on either side is not compared.
            if (std::abs(depth) < 1.5F) {
                continue;
            }
            // The loop counts y upwards like the outline, while the rows of both frames run from
            // the top.
            const auto i = static_cast<std::size_t>(((height - 1 - y) * width + x) * 4);
            for (std::size_t k = 0; k < 4; ++k) {
                const int gap = std::abs(own.rgba[i + k] - triangles.rgba[i + k]);
                // Outside the outline both frames must show the untouched background, so no
                // difference at all is allowed there.
                ASSERT_LE(gap, depth > 0 ? tolerance : 0) << "pixel (" << x << ", " << y << ") channel " << k;
            }
        }
    }
}

// Only the enlarged case reaches past the frame: 60x50 around (60, 44) is cut at the right and
// upper edges. The tinted case also fades, which checks the blending of both paths.
INSTANTIATE_TEST_SUITE_P(
    Turns, TurnedPicture,
    testing::Values(TurnCase{"slightTurn", 7, {30, 20}, {32, 24}, white},
                    TurnCase{"eighthTurn", 45, {24, 24}, {32, 24}, white},
                    TurnCase{"halfTurn", 180, {20, 28}, {32, 24}, white},
                    TurnCase{"fadedAndTinted", 120, {40, 16}, {30, 22}, {1, 0.5F, 0.8F, 0.6F}},
                    TurnCase{"enlargedAcrossTheCorner", 200, {60, 50}, {60, 44}, white},
                    TurnCase{"shrunk", 300, {9, 7}, {20, 20}, white}),
    [](const testing::TestParamInfo<TurnCase>& param) { return param.param.label; });

// Needs no renderer. The limiting side is kept and the other is rounded down: 1040 * 16 / 9 =
// 1848.9 gives 1848, and 1080 * 9 / 16 = 607.5 gives 607. An area with a side of zero or less
// gives 0x0.
TEST(WindowFit, LargestSixteenByNineWithinTheUsableArea) {
    const std::pair<PixelSize, PixelSize> cases[] = {
        {{1920, 1080}, {1920, 1080}}, {{1920, 1040}, {1848, 1040}}, {{1366, 768}, {1365, 768}},
        {{1024, 768}, {1024, 576}},   {{1080, 1920}, {1080, 607}},  {{3440, 1440}, {2560, 1440}},
        {{0, 900}, {0, 0}},           {{1280, -1}, {0, 0}},
    };
    for (const auto& [area, fit] : cases) {
        EXPECT_EQ(largestWithin(area), fit) << area.width << "x" << area.height;
    }
}

} // namespace
} // namespace lumora
