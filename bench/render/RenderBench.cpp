/*
 * Times whole frames made of different mixes of pictures, labels and fills, all drawn by one
 * shared Scene. Scene owns the renderer and prepares its textures, text style and words once; the
 * benchmark functions are thin loops over its frame methods. Most of the frame benchmarks draw one
 * frame before the loop, so that first-use costs stay out of the result. The plain surface copy is
 * the yardstick that main names for the ratios.
 */
#include "bench/support/FullScreenCopy.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextRenderer.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

// Headless frames at 1920x1080 on SDL's software renderer, one core. Each iteration is a
// whole frame: clear, draw, finish every queued command.
namespace lumora {
namespace {

constexpr int screenWidth = 1920;
constexpr int screenHeight = 1080;
constexpr const char* font = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf";

// A picture like the app's word pictures: an opaque shape with soft edges on a transparent
// square, so blending does real work at the edges and skips the empty corners.
ImagePixels softShape(int size, int variant) {
    ImagePixels image{size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size * size * 4))};
    const float radius = static_cast<float>(size) * 0.45F;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = static_cast<float>(x) - static_cast<float>(size) / 2;
            const float dy = static_cast<float>(y) - static_cast<float>(size) / 2;
            // Opacity falls from 1 to 0 over the last pixel inside the radius. For size 128 the
            // radius is 57.6: distance 50 is clamped to 1, distance 57.1 gives 0.5 and so alpha
            // 127, and distance 60 gives 0.
            const float edge = std::clamp(radius - std::sqrt(dx * dx + dy * dy), 0.0F, 1.0F);
            auto* p = &image.rgba[static_cast<std::size_t>((y * size + x) * 4)];
            // The variant shifts the colours so that the pictures differ, and the remainder keeps
            // each sum within a byte: variant 3 at x = 100 gives 259, stored as 3.
            p[0] = static_cast<std::uint8_t>((variant * 53 + x) % 256);
            p[1] = static_cast<std::uint8_t>((variant * 97 + y) % 256);
            p[2] = static_cast<std::uint8_t>((variant * 31) % 256);
            p[3] = static_cast<std::uint8_t>(edge * 255);
        }
    }
    return image;
}

class Scene {
public:
    Scene() : renderer_(Renderer::createHeadless(screenWidth, screenHeight)) {
        // The process id keeps two runs at the same time out of each other's folder.
        folder_ =
            std::filesystem::temp_directory_path() / ("lumora-render-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        for (int i = 0; i < 20; ++i) {
            const auto file = folder_ / ("picture" + std::to_string(i) + ".png");
            // Goes through a file so that the texture comes from loadTexture, unlike the
            // background below, which is made straight from pixels.
            softShape(128, i).savePng(file);
            pictures_.push_back(renderer_->loadTexture(file));
        }
        const auto sprite = folder_ / "sprite.png";
        softShape(64, 7).savePng(sprite);
        sprite_ = renderer_->loadTexture(sprite);

        std::vector<std::uint8_t> opaque(static_cast<std::size_t>(screenWidth * screenHeight * 4), 200);
        // Alpha is every fourth byte starting at 3; setting it to 255 makes the grey picture fully
        // opaque.
        for (std::size_t i = 3; i < opaque.size(); i += 4) {
            opaque[i] = 255;
        }
        background_ = renderer_->createTexture(screenWidth, screenHeight, opaque, "background");
        style_.font = font;
        style_.pointSize = 28;
        style_.color = Color::black();
        for (int i = 0; i < 100; ++i) {
            words_.push_back("Palavra " + std::to_string(i));
        }
    }
    ~Scene() {
        // The error_code form of remove_all reports a failure here instead of throwing, and an
        // exception leaving a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // 200 pictures in a grid (at their own size or scaled) and 100 short labels.
    void typicalScreen(float pictureSize) {
        renderer_->beginFrame(Color{0.95F, 0.9F, 0.8F, 1});
        for (int i = 0; i < 200; ++i) {
            // There are 20 pictures and 20 columns, so each column repeats one picture.
            const auto& picture = *pictures_[static_cast<std::size_t>(i % 20)];
            // The pitch is 95 by 105. At size 128 neighbours overlap by 33 across and 23 down, so
            // blending also runs over pictures already drawn; at 96 they overlap by 1 across and
            // not at all down.
            const float x = static_cast<float>((i % 20) * 95);
            const float y = static_cast<float>((i / 20) * 105);
            renderer_->drawTexture(picture, picture.bounds(),
                                   Quad::fromRect({x, y, pictureSize, pictureSize}));
        }
        for (int i = 0; i < 100; ++i) {
            // Ten labels to a row: label 37 goes to (1330, 325).
            const float x = static_cast<float>((i % 10) * 190);
            const float y = static_cast<float>((i / 10) * 105 + 10);
            renderer_->text().draw(words_[static_cast<std::size_t>(i)], style_, Rect{x, y, 180, 40});
        }
        renderer_->endFrame();
    }

    // 1,000 translucent 64x64 sprites scattered over the screen.
    void sprites() {
        renderer_->beginFrame(Color::black());
        for (int i = 0; i < 1000; ++i) {
            // Fixed multipliers scatter the sprites without a random generator, so every frame is
            // the same. The remainder keeps each sprite wholly on screen: sprite 5 has x = 1985 %
            // 1856 = 129 and y = 1055 % 1016 = 39.
            const float x = static_cast<float>((i * 397) % (screenWidth - 64));
            const float y = static_cast<float>((i * 211) % (screenHeight - 64));
            renderer_->drawTexture(*sprite_, sprite_->bounds(), Quad::fromRect({x, y, 64, 64}),
                                   {1, 1, 1, 0.8F});
        }
        renderer_->endFrame();
    }

    // Clearing and one opaque full-screen picture through the renderer.
    void fullScreenPicture() {
        renderer_->beginFrame(Color::black());
        renderer_->drawTexture(*background_, background_->bounds(),
                               Quad::fromRect({0, 0, screenWidth, screenHeight}));
        renderer_->endFrame();
    }

    // Clearing and one opaque full-screen rectangle of plain colour.
    void fullScreenFill() {
        renderer_->beginFrame(Color::black());
        renderer_->fillQuad(Quad::fromRect({0, 0, screenWidth, screenHeight}), {0.2F, 0.6F, 0.9F, 1});
        renderer_->endFrame();
    }

private:
    // Declared first and so destroyed last: the textures below are let go while the renderer still
    // exists.
    std::unique_ptr<Renderer> renderer_;
    std::filesystem::path folder_;
    std::vector<std::shared_ptr<Texture>> pictures_;
    std::shared_ptr<Texture> sprite_;
    std::shared_ptr<Texture> background_;
    TextStyle style_;
    std::vector<std::string> words_;
};

// Built on the first call, so a run filtered to surfaceCopy alone never creates the renderer or
// the picture files. It is destroyed at normal program exit, which removes the folder.
Scene& scene() {
    static Scene shared;
    return shared;
}

void surfaceCopy(benchmark::State& state) { plainSurfaceCopy(state, screenWidth, screenHeight); }

void fullScreenPicture(benchmark::State& state) {
    // Makes sure the shared Scene is built and the background has been drawn once before timing
    // starts.
    scene().fullScreenPicture();
    for (auto _ : state) {
        scene().fullScreenPicture();
    }
}

void fullScreenFill(benchmark::State& state) {
    for (auto _ : state) {
        scene().fullScreenFill();
    }
}

void typicalScreen(benchmark::State& state) {
    scene().typicalScreen(128); // fills the text cache outside the measurement
    for (auto _ : state) {
        scene().typicalScreen(128);
    }
}

void typicalScreenScaled(benchmark::State& state) {
    // The pictures are 128 pixels square, so 96 makes the renderer scale each one, while the
    // labels are the same as in typicalScreen. The difference between the two results comes from
    // the picture size.
    scene().typicalScreen(96);
    for (auto _ : state) {
        scene().typicalScreen(96);
    }
}

void blendedSprites(benchmark::State& state) {
    // Like the other warm-up frames, this keeps building the Scene out of the measured loop.
    scene().sprites();
    for (auto _ : state) {
        scene().sprites();
    }
}

BENCHMARK(surfaceCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(fullScreenPicture)->Unit(benchmark::kMillisecond);
BENCHMARK(fullScreenFill)->Unit(benchmark::kMillisecond);
BENCHMARK(typicalScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(typicalScreenScaled)->Unit(benchmark::kMillisecond);
BENCHMARK(blendedSprites)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace lumora

// The string must match the name surfaceCopy is registered under above, so rename both together.
int main(int argc, char** argv) { return lumora::runWithRatios(argc, argv, "surfaceCopy"); }
