/*
 * Two benchmarks of the engine core: running frames over many live objects, and parsing plus
 * building a large scene from JSON. Both use Spinner, whose small per-frame step and endless
 * routine leave mostly the engine's own cost to measure. Setup stays outside the timed loops.
 */
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/SceneFiles.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace lumora {
namespace {

class Spinner : public Component {
public:
    float Velocidade = 1;
    float angle = 0;
    void onStart() override { startRoutine(tick()); }
    void onFrame() override { angle += Velocidade; }
    // Never finishes, so each object's routine is still there however many frames the benchmark
    // runs.
    Routine tick() {
        while (true) {
            co_await wait(0.5);
            angle = 0;
        }
    }
    static void describe(TypeTable<Spinner>& t) { t.field("Velocidade", &Spinner::Velocidade); }
};

// One frame of 10,000 objects, each with a per-frame component and a running routine.
void frameWithTenThousandObjects(benchmark::State& state) {
    Engine engine;
    auto& scene = engine.activeScene();
    for (int i = 0; i < 10000; ++i) {
        scene.createObject("o" + std::to_string(i)).addComponent<Spinner>();
    }
    // An untimed frame first, which keeps first-frame work out of the results.
    engine.runFrame();
    for (auto _ : state) {
        engine.runFrame();
    }
    state.counters["routines"] = static_cast<double>(engine.routines().count());
}
BENCHMARK(frameWithTenThousandObjects)->Unit(benchmark::kMillisecond);

// Parsing and building a scene file of 2,000 objects in rows of 20.
void loadTwoThousandObjectScene(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "lumora-bench-scenes";
    std::filesystem::create_directories(dir);
    {
        std::ofstream out(dir / "Big.json");
        out << R"({"objects": [)";
        // Each of the 100 rows is one object with 19 cells, 20 in all, which makes 2,000.
        for (int row = 0; row < 100; ++row) {
            out << (row ? "," : "") << R"({"name": "Row)" << row << R"(", "rect": {"size": [1000, 50]}, "children": [)";
            for (int i = 0; i < 19; ++i) {
                // Cells stand 50 apart and are 48 wide, so the last spans 900 to 948, inside the
                // row's 1000.
                out << (i ? "," : "") << R"({"name": "Cell)" << i
                    << R"(", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "position": [)" << i * 50
                    << R"(, 0], "size": [48, 48]}, "components": [{"type": "Spinner", "Velocidade": 2}]})";
            }
            out << "]}";
        }
        out << "]}";
    }
    // The cells name their component by type, so "Spinner" is registered before the first build.
    ComponentRegistry::global().add<Spinner>("Spinner");
    Engine engine;
    SceneFiles files(dir, engine);
    for (auto _ : state) {
        // Parsing is repeated in each pass, so the time covers both steps.
        auto scene = files.build("Big", files.parse("Big"));
        benchmark::DoNotOptimize(scene);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(loadTwoThousandObjectScene)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace lumora
