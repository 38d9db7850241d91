#pragma once

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/InstallWorld.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldDrawer.h"
#include "tests/engine/render/PixelAssert.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace lumora::testing {

inline constexpr Color red{1, 0, 0, 1};
inline constexpr Color green{0, 1, 0, 1};
inline constexpr Color blue{0, 0, 1, 1};
inline constexpr Color white{1, 1, 1, 1};
inline constexpr Color grey{0.25F, 0.25F, 0.25F, 1};

// A headless 160x120 engine that draws only the world, as whole frames, on a grey background.
class WorldFixture : public ::testing::Test {
protected:
    static constexpr int width = 160;
    static constexpr int height = 120;

    WorldFixture() {
        Log::clear();
        engine.screen().width = width;
        engine.screen().height = height;
        renderer = std::shared_ptr<Renderer>(Renderer::createHeadless(width, height));
        engine.provide(renderer);
        installWorldDrawing(engine).clearColor = grey;
    }

    Scene& scene() { return engine.activeScene(); }

    // Looks along +z from z = -10; 10 pixels per world unit, the world origin at the screen's centre.
    Camera& orthographicCamera() {
        SceneObject& o = scene().createObject("Main Camera");
        o.setTag("MainCamera");
        o.setPosition({0, 0, -10});
        auto* camera = o.addComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = static_cast<float>(height) / 20;
        return *camera;
    }

    Camera& perspectiveCamera(Vec3 at = {}, Vec3 euler = {}) {
        SceneObject& o = scene().createObject("Main Camera");
        o.setTag("MainCamera");
        o.setPosition(at);
        o.setEulerAngles(euler);
        auto* camera = o.addComponent<Camera>();
        camera->fieldOfView = 60;
        return *camera;
    }

    // A picture in one colour, or in four: red top-left, green top-right, blue bottom-left,
    // white bottom-right, so every flip and turn shows.
    std::shared_ptr<Texture> picture(int w, int h, const Color* single = nullptr) {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w * h * 4));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const bool top = y < h / 2;
                const bool left = x < w / 2;
                const Color c = single != nullptr ? *single
                                : top             ? (left ? red : green)
                                                  : (left ? blue : white);
                const auto i = static_cast<std::size_t>((y * w + x) * 4);
                rgba[i] = static_cast<std::uint8_t>(c.r * 255);
                rgba[i + 1] = static_cast<std::uint8_t>(c.g * 255);
                rgba[i + 2] = static_cast<std::uint8_t>(c.b * 255);
                rgba[i + 3] = static_cast<std::uint8_t>(c.a * 255);
            }
        }
        return renderer->createTexture(w, h, rgba, "picture");
    }
    std::shared_ptr<Texture> solid(Color c, int w = 20, int h = 20) { return picture(w, h, &c); }

    // A sprite of w x h pixels at 10 pixels per unit, so it covers as many screen pixels.
    SpriteRenderer& sprite(const std::string& name, Vec3 at, std::shared_ptr<Texture> texture, int order = 0,
                           SceneObject* parent = nullptr) {
        SceneObject& o = scene().createObject(name, parent);
        o.setPosition(at);
        auto* s = o.addComponent<SpriteRenderer>();
        s->sprite = std::move(texture);
        s->pixelsPerUnit = 10;
        s->sortingOrder = order;
        return *s;
    }

    // The frame's colour at a screen point (origin bottom-left, y up).
    Color at(int x, int yUp) { return renderer->readPixel(x, height - 1 - yUp); }
    Color at(Vec2 p) { return at(static_cast<int>(p.x), static_cast<int>(p.y)); }

    Engine engine;
    std::shared_ptr<Renderer> renderer;
};

} // namespace lumora::testing
