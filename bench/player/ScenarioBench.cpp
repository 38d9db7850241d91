/*
 * Times whole lesson scenarios played through the app, with a full-screen copy as a floor to read
 * them against. playScenarios() plays its list in order once per iteration, and play() turns a
 * non-zero result into an exception, so a failed run is not counted as a quick one.
 */
#include "app/main/App.h"
#include "bench/support/FullScreenCopy.h"
#include "bench/support/SourceTreeApp.h"
#include "engine/core/Log.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace lumora {
namespace {

struct Scenario {
    std::string script; // in tests/app/scenarios
    std::uint64_t seed;
    int width;
    int height;
    int lessons; // played to their rewards
};

// The lesson scenarios as the tests play them: each from the lesson menu to its rewards.
const Scenario lesson1{"lesson1.play", 3, 0, 0, 1};
// Copies lesson1, so it must stay below it: objects in one source file are initialised in the
// order they are defined.
const std::vector<Scenario> everyLesson{
    lesson1,
    {"lessons-2-3-7.play", 7, 1280, 720, 3},
    {"lessons-4-8-9.play", 4, 1280, 720, 3},
    {"lessons-5-6-10.play", 3, 1280, 720, 3}};

// Plays a scenario headless on a fresh data folder, as `lumora-app play` does; throws when a step fails.
void play(const Scenario& scenario, const std::filesystem::path& scratch) {
    // Emptied before each play, so nothing saved by the scenario or iteration before can change
    // this one. This and the app's start are part of the measured time.
    std::filesystem::remove_all(scratch);
    app::AppOptions options = sourceTreeOptions(scratch, scenario.seed);
    options.width = scenario.width;
    options.height = scenario.height;
    app::App game(std::move(options));
    if (game.play(LUMORA_SOURCE_DIR "/tests/app/scenarios/" + scenario.script, scratch / "out") != 0) {
        throw std::runtime_error(scenario.script + " failed; see " + (scratch / "out/report.txt").string());
    }
}

void playScenarios(benchmark::State& state, const std::vector<Scenario>& scenarios) {
    Log::setEchoLevel(LogLevel::Error);
    const auto scratch = benchScratchFolder("scenario-bench");
    int lessons = 0;
    for (const Scenario& scenario : scenarios) {
        lessons += scenario.lessons;
    }
    for (auto _ : state) {
        for (const Scenario& scenario : scenarios) {
            play(scenario, scratch);
        }
    }
    // Not reached when a play throws, so the report named in the message stays on disk.
    std::filesystem::remove_all(scratch);
    // Counts the lessons of one pass through the list, whatever the number of iterations: 1 + 3 +
    // 3 + 3 = 10 for everyLesson.
    state.counters["lessons"] = lessons;
}

void floorFullHdCopy(benchmark::State& state) { fullScreenCopyFloor(state, 1920, 1080); }
void lesson1Scenario(benchmark::State& state) { playScenarios(state, {lesson1}); }
void lessonScenarios(benchmark::State& state) { playScenarios(state, everyLesson); }

BENCHMARK(floorFullHdCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(lesson1Scenario)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(lessonScenarios)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace
} // namespace lumora
