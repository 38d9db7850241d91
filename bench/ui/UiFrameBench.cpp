/*
 * Measures one fixed UI screen in two ways: as whole engine frames, and as a bare UiTree build
 * over its scene. A full-screen copy runs beside them as a yardstick. Both UI benchmarks construct
 * their own UiScreen before the timed loop, so set-up stays out of the figures and each iteration
 * works on the same unchanged scene.
 */
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InstallUi.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"

#include "bench/support/BlendingPicture.h"
#include "bench/support/FullScreenCopy.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lumora {
namespace {

constexpr int screenWidth = 1920;
constexpr int screenHeight = 1080;

std::vector<std::uint8_t> picture(int size, int seed) { return blendingPicture(size, seed, 2); }

// Leaves the position unset: the grid and the rows set their own afterwards, while cells and words
// sit under a parent that has a layout group.
SceneObject& uiObject(Scene& scene, const std::string& name, SceneObject& parent, Vec2 size) {
    SceneObject& o = scene.createObject(name, &parent);
    o.ensureUiRect();
    o.setRectSize(size);
    return o;
}

// A lesson-like screen: 200 pictures in a grid and 100 short words in rows, scaled from 1280x720.
struct UiScreen {
    UiScreen() {
        engine.screen().width = screenWidth;
        engine.screen().height = screenHeight;
        renderer = std::shared_ptr<Renderer>(Renderer::createHeadless(screenWidth, screenHeight));
        // The renderer is provided before installUi runs, so it is already among the engine's
        // services at that point.
        engine.provide(renderer);
        installUi(engine, {.fontFolder = LUMORA_SOURCE_DIR "/content/fonts",
                           .defaultFont = LUMORA_SOURCE_DIR "/content/fonts/ComicNeue-Bold.otf",
                           .fallbackFonts = {},
                           .clearColor = Color::white()});
        Scene& scene = engine.activeScene();
        SceneObject& canvas = scene.createObject("Canvas");
        canvas.addComponent<Canvas>();
        // 1920/1280 and 1080/720 are both 1.5, so width and height ask for the same scale.
        canvas.addComponent<CanvasScaler>()->referenceResolution = {1280, 720};

        SceneObject& grid = uiObject(scene, "Grid", canvas, {1280, 420});
        grid.setAnchoredPosition({0, 140});
        auto* layout = grid.addComponent<GridLayoutGroup>();
        // Twenty cells of 56 with 19 gaps of 8 take 1272 units, just inside the grid's width of
        // 1280.
        layout->cellSize = {56, 56};
        layout->spacing = {8, 8};
        layout->constraintCount = 20;
        for (int i = 0; i < 10; ++i) {
            textures.push_back(renderer->createTexture(128, 128, picture(128, i), "bench" + std::to_string(i)));
        }
        for (int i = 0; i < 200; ++i) {
            SceneObject& cell = uiObject(scene, "Img" + std::to_string(i), grid, {56, 56});
            // Consecutive cells get different textures, and each of the ten serves 20 cells: cells
            // 3, 13 and 23 share one.
            cell.addComponent<Image>()->sprite = textures[static_cast<std::size_t>(i % 10)];
        }
        for (int row = 0; row < 10; ++row) {
            SceneObject& line = uiObject(scene, "Row" + std::to_string(row), canvas, {1280, 28});
            // Rows step by their own height of 28, so they touch without overlapping: row 0 is at
            // -90 and row 9 at -342.
            line.setAnchoredPosition({0, -90.0F - static_cast<float>(row) * 28});
            auto* h = line.addComponent<HorizontalLayoutGroup>();
            h->spacing = 6;
            for (int i = 0; i < 10; ++i) {
                SceneObject& word = uiObject(scene, "Txt", line, {120, 28});
                auto* text = word.addComponent<Text>();
                // The number runs from 0 to 99, so no two words have the same text; row 3, word 4
                // reads "Palavra 34 ção".
                text->text = "Palavra " + std::to_string(row * 10 + i) + " ção";
                text->fontSize = 22;
                text->color = Color::black();
                text->alignment = BoxAlignment::Center;
            }
        }
    }

    // Declared first and so destroyed last, after the renderer and texture handles below have been
    // released.
    Engine engine;
    std::shared_ptr<Renderer> renderer;
    std::vector<std::shared_ptr<Texture>> textures;
};

void uiScreenFrame(benchmark::State& state) {
    UiScreen screen;
    screen.engine.runFrame(); // warm the text cache
    for (auto _ : state) {
        screen.engine.runFrame();
    }
}
BENCHMARK(uiScreenFrame)->Unit(benchmark::kMillisecond);

// The UI's own share of a frame: canvases fitted, layouts run, graphics listed in order.
void uiScreenLayoutAndOrder(benchmark::State& state) {
    UiScreen screen;
    UiTree tree;
    for (auto _ : state) {
        // Called directly instead of through runFrame, which leaves the rest of the frame out of
        // the measurement.
        tree.build(screen.engine.activeScene(), screen.engine.screen());
        benchmark::DoNotOptimize(tree.items().data());
    }
}
BENCHMARK(uiScreenLayoutAndOrder)->Unit(benchmark::kMicrosecond);

// The floor, in the same run: one blended full-screen picture.
void fullScreenCopyFloorAtScreenSize(benchmark::State& state) { fullScreenCopyFloor(state, screenWidth, screenHeight); }
BENCHMARK(fullScreenCopyFloorAtScreenSize)->Name("fullScreenCopyFloor")->Unit(benchmark::kMillisecond);

} // namespace
} // namespace lumora
