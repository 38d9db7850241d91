/*
 * Measures whole frames of three world scenes: many sprites, long strokes and textured boxes, with
 * a full-screen copy as the yardstick. Each scene benchmark builds a fresh World, fills its active
 * scene, runs one frame untimed so that first-frame work is not counted, then times further frames
 * of the unchanged scene. The content is computed from loop indexes, so every run draws the same
 * picture.
 */
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/InstallWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PolylineRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldDrawer.h"

#include "bench/support/BlendingPicture.h"
#include "bench/support/FullScreenCopy.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lumora {
namespace {

constexpr int screenWidth = 1920;
constexpr int screenHeight = 1080;

std::vector<std::uint8_t> picture(int size, int seed) { return blendingPicture(size, seed, 4); }

// A headless 1920x1080 world drawn as whole frames through an orthographic camera that shows
// one world unit per pixel, origin at the bottom-left.
struct World {
    World() {
        engine.screen().width = screenWidth;
        engine.screen().height = screenHeight;
        renderer = std::shared_ptr<Renderer>(Renderer::createHeadless(screenWidth, screenHeight));
        engine.provide(renderer);
        installWorldDrawing(engine).clearColor = Color::white();
        SceneObject& cameraObject = engine.activeScene().createObject("Main Camera");
        // Half the screen size puts the camera at (960, 540), the middle of the area shown.
        cameraObject.setPosition({screenWidth / 2.0F, screenHeight / 2.0F, -10});
        camera = cameraObject.addComponent<Camera>();
        camera->orthographic = true;
        // Half the height: 540 units either side of y = 540 cover 0 to 1080, which is what makes
        // one unit one pixel.
        camera->orthographicSize = screenHeight / 2.0F;
    }

    Engine engine;
    std::shared_ptr<Renderer> renderer;
    // Not owned here: it belongs to the camera object in the engine's scene and is usable only
    // while that object lives.
    Camera* camera = nullptr;
};

// 1,000 blended 64x64 sprites spread over the screen, 16 pictures, mixed sorting orders.
void thousandSprites(benchmark::State& state) {
    World world;
    std::vector<std::shared_ptr<Texture>> textures;
    for (int i = 0; i < 16; ++i) {
        textures.push_back(
            world.renderer->createTexture(64, 64, picture(64, i), "sprite" + std::to_string(i)));
    }
    for (int i = 0; i < 1000; ++i) {
        SceneObject& o = world.engine.activeScene().createObject("Sprite" + std::to_string(i));
        // The remainders keep x within 32 to 1887 and y within 32 to 1047, so a 64-pixel sprite
        // centred there stays on screen. Sprite 20 lands at (116, 236): 1940 % 1856 + 32 and 1220
        // % 1016 + 32.
        o.setPosition({static_cast<float>((i * 97) % (screenWidth - 64) + 32),
                       static_cast<float>((i * 61) % (screenHeight - 64) + 32), 0});
        auto* sprite = o.addComponent<SpriteRenderer>();
        sprite->sprite = textures[static_cast<std::size_t>(i % 16)];
        // One texture pixel per world unit, which under this camera is one screen pixel, so the
        // sprites are drawn at 64x64.
        sprite->pixelsPerUnit = 1;
        // 7 and 16 share no factor, so each sorting order mixes all the pictures: sprites 0, 7, 14
        // and 21 have order 0 and textures 0, 7, 14 and 5.
        sprite->sortingOrder = i % 7;
    }
    world.engine.runFrame();
    for (auto _ : state) {
        world.engine.runFrame();
    }
}
BENCHMARK(thousandSprites)->Unit(benchmark::kMillisecond);

// A painting screen: 100 strokes of 200 points each, 12 pixels wide, over the whole screen.
void hundredStrokes(benchmark::State& state) {
    World world;
    for (int s = 0; s < 100; ++s) {
        SceneObject& o = world.engine.activeScene().createObject("Line");
        auto* line = o.addComponent<PolylineRenderer>();
        std::vector<Vec3> points;
        for (int k = 0; k < 200; ++k) {
            // Runs from 0 to 0.995, so x goes from 100 to 1791.5.
            const float t = static_cast<float>(k) / 200.0F;
            // Base lines are 9 apart but the wave swings 40 each way with a phase that shifts per
            // stroke, so neighbouring strokes cross and blend over each other. Stroke 99 has its
            // base at 971, which keeps all points between y = 40 and y = 1011.
            points.push_back({100 + 1700 * t,
                              80 + static_cast<float>(s) * 9 + 40 * std::sin(t * 25 + static_cast<float>(s)),
                              0});
        }
        line->setPositions(points);
        line->startWidth = line->endWidth = 12;
        line->startColor = line->endColor = Color{0.2F, 0.4F, 1, 0.8F};
        line->sortingOrder = s;
    }
    world.engine.runFrame();
    for (auto _ : state) {
        world.engine.runFrame();
    }
}
BENCHMARK(hundredStrokes)->Unit(benchmark::kMillisecond);

// An AR page: 20 textured boxes through a perspective camera.
void twentyBoxes(benchmark::State& state) {
    World world;
    // Replaces the view set up by World: at one unit per pixel, boxes 1.6 units apart would lie
    // less than two pixels from each other.
    world.camera->orthographic = false;
    world.camera->object().setPosition({0, 4, -8});
    world.camera->object().setEulerAngles({25, 0, 0});
    auto texture = world.renderer->createTexture(256, 256, picture(256, 3), "box");
    for (int i = 0; i < 20; ++i) {
        SceneObject& o = world.engine.activeScene().createObject("Box");
        // Five columns and four rows; i / 5 is an integer division and gives the row. Box 7 is at
        // x = 2 * 1.6 - 3.2 = 0 and z = 1.6.
        o.setPosition({static_cast<float>(i % 5) * 1.6F - 3.2F, 0.5F, static_cast<float>(i / 5) * 1.6F});
        o.setEulerAngles({0, static_cast<float>(i) * 17, 0});
        auto* mesh = o.addComponent<MeshRenderer>();
        mesh->shape = MeshShape::Box;
        mesh->texture = texture;
    }
    world.engine.runFrame();
    for (auto _ : state) {
        world.engine.runFrame();
    }
}
BENCHMARK(twentyBoxes)->Unit(benchmark::kMillisecond);

// The floor, in the same run: one blended full-screen picture.
void fullScreenCopy(benchmark::State& state) { fullScreenCopyFloor(state, screenWidth, screenHeight); }
BENCHMARK(fullScreenCopy)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace lumora
