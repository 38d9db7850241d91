#pragma once

#include "engine/render/Quad.h"
#include "engine/render/Renderer.h"
#include "engine/render/SurfacePtr.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace lumora {

// The floor a drawing benchmark is read against, measured in the same run: one blended
// full-screen picture drawn into an otherwise empty frame.
inline void fullScreenCopyFloor(benchmark::State& state, int width, int height) {
    auto renderer = Renderer::createHeadless(width, height);
    // Every frame here is the same: drawn whole, or the floor would measure an unchanged frame.
    renderer->setPartialRedraw(false);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4,
                                     200);
    auto full = renderer->createTexture(width, height, pixels, "full");
    const Quad whole = Quad::fromRect({0, 0, static_cast<float>(width), static_cast<float>(height)});
    for (auto _ : state) {
        renderer->beginFrame(Color::white());
        renderer->drawTexture(*full, full->bounds(), whole);
        renderer->endFrame();
    }
}

// The lower floor: one plain copy of a full-screen surface onto another, no renderer involved.
inline void plainSurfaceCopy(benchmark::State& state, int width, int height) {
    SurfacePtr from(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    SurfacePtr to(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_SetSurfaceBlendMode(from.get(), SDL_BLENDMODE_NONE);
    for (auto _ : state) {
        SDL_BlitSurface(from.get(), nullptr, to.get(), nullptr);
        benchmark::DoNotOptimize(to->pixels);
    }
}

// Prints each benchmark's time as a multiple of the floor benchmark measured in the same run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::string floorName) : floorName_(std::move(floorName)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            // With repetitions the median stands for the benchmark.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if ((run.run_type == Run::RT_Iteration && run.iterations > 0) || median) {
                perFrame_[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto floor = perFrame_.find(floorName_);
        if (floor == perFrame_.end() || floor->second <= 0) {
            return;
        }
        std::printf("\nper frame, as a multiple of %s (%.3f ms):\n", floorName_.c_str(), floor->second);
        for (const auto& [name, ms] : perFrame_) {
            std::printf("  %-40s %8.3f ms  %6.2fx\n", name.c_str(), ms, ms / floor->second);
        }
    }

private:
    std::string floorName_;
    std::map<std::string, double> perFrame_;
};

// A benchmark program's main() with the ratios to `floorName` printed after the table.
inline int runWithRatios(int argc, char** argv, const char* floorName) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter(floorName);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace lumora
