#pragma once

#include "engine/render/Quad.h"
#include "engine/render/Renderer.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace lumora {

// The floor a drawing benchmark is read against, measured in the same run: one blended
// full-screen picture drawn into an otherwise empty frame.
inline void fullScreenCopyFloor(benchmark::State& state, int width, int height) {
    auto renderer = Renderer::createHeadless(width, height);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 200);
    auto full = renderer->createTexture(width, height, pixels, "full");
    const Quad whole = Quad::fromRect({0, 0, static_cast<float>(width), static_cast<float>(height)});
    for (auto _ : state) {
        renderer->beginFrame(Color::white());
        renderer->drawTexture(*full, full->bounds(), whole);
        renderer->endFrame();
    }
}

} // namespace lumora
