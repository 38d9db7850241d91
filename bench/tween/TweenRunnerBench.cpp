#include "engine/tween/TweenRunner.h"

#include <array>
#include <benchmark/benchmark.h>
#include <vector>

namespace lumora {
namespace {

// One frame of `n` running three-value tweens: the per-frame cost of the tween stage.
void advanceFrame(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<std::array<float, 3>> values(n, {0.0f, 0.0f, 0.0f});
    TweenRunner runner;
    for (auto& v : values) {
        TweenSpec request;
        request.get = [&v] { return std::vector<float>(v.begin(), v.end()); };
        request.set = [&v](const float* in) { std::copy(in, in + 3, v.begin()); };
        request.target = {1.0f, 2.0f, 3.0f};
        request.duration = 1e9; // never lands while measured
        request.ease = EaseKind::backInOut;
        request.owner = &v;
        request.property = "localPosition";
        runner.start(std::move(request));
    }
    runner.advance(1.0 / 60.0); // reads the start values outside the measurement
    for (auto _ : state) {
        runner.advance(1.0 / 60.0);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(advanceFrame)->Arg(16)->Arg(256)->Arg(4096);

} // namespace
} // namespace lumora
