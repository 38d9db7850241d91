#include "app/painting/BezierPath.h"
#include "app/painting/PaintLine.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/InstallWorld.h"
#include "engine/render/PolylineRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldDrawer.h"

#include "bench/support/FullScreenCopy.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <vector>

namespace lumora::app {
namespace {

constexpr int screenWidth = 1920;
constexpr int screenHeight = 1080;
constexpr float escala = 0.15F;
constexpr std::size_t pontosDoTraco = 2000;
// The incremental stroke is rebuilt to 2,000 points this often, so it stays about that long.
constexpr std::size_t renovaACada = 500;

// A finger's way in world units (one unit = 100 pixels): a wavy line with small turns.
Vec3 pontoDoDedo(std::size_t k) {
    const float t = static_cast<float>(k) * 0.06F;
    return {t * 0.9F - 8, 3 * std::sin(t * 0.21F) + 0.4F * std::sin(t * 1.7F), 0};
}

std::vector<Vec3> dedo(std::size_t n) {
    std::vector<Vec3> pontos;
    for (std::size_t k = 0; k < n; ++k) {
        pontos.push_back(pontoDoDedo(k));
    }
    return pontos;
}

// The stroke built point by point up to `n` points, as drawing builds it.
void constroi(std::vector<Vec3>& pontos, BezierPath& path, std::vector<Vec3>& desenho, std::size_t n) {
    pontos.clear();
    path.clear();
    for (std::size_t k = 0; k < n; ++k) {
        pontos.push_back(pontoDoDedo(k));
        path.AppendPoint(pontos, escala, desenho);
    }
}

// One more point on a 2,000-point stroke: only its last two curves are redone.
void appendPointIncremental(benchmark::State& state) {
    std::vector<Vec3> pontos;
    BezierPath path;
    std::vector<Vec3> desenho;
    constroi(pontos, path, desenho, pontosDoTraco);
    {
        // The vertices equal a whole rebuild.
        pontos.push_back(pontoDoDedo(pontos.size()));
        path.AppendPoint(pontos, escala, desenho);
        BezierPath inteiro;
        inteiro.Interpolate(pontos, escala);
        if (desenho != inteiro.GetDrawingPoints()) {
            state.SkipWithError("incremental vertices differ from the whole rebuild");
            return;
        }
    }
    std::size_t desdeRenovado = 0;
    for (auto _ : state) {
        if (++desdeRenovado == renovaACada) {
            state.PauseTiming();
            constroi(pontos, path, desenho, pontosDoTraco);
            desdeRenovado = 0;
            state.ResumeTiming();
        }
        pontos.push_back(pontoDoDedo(pontos.size()));
        benchmark::DoNotOptimize(path.AppendPoint(pontos, escala, desenho));
    }
    state.counters["vertices"] = static_cast<double>(desenho.size());
}
BENCHMARK(appendPointIncremental);

// The same point with the whole curve rebuilt and every vertex rewritten.
void appendPointFullRebuild(benchmark::State& state) {
    const std::vector<Vec3> pontos = dedo(pontosDoTraco + 1);
    BezierPath path;
    std::vector<Vec3> desenho;
    for (auto _ : state) {
        path.Interpolate(pontos, escala);
        desenho = path.GetDrawingPoints();
        benchmark::DoNotOptimize(desenho.data());
    }
    state.counters["vertices"] = static_cast<double>(desenho.size());
}
BENCHMARK(appendPointFullRebuild);

// A painting as it stands after a long session: 200 smoothed strokes of 500 points, 12 pixels
// wide, and two running drips on each, drawn headless at 1920x1080 through the painting
// screen's camera (100 pixels per world unit).
void frameWith200Strokes(benchmark::State& state) {
    Engine engine;
    engine.screen().width = screenWidth;
    engine.screen().height = screenHeight;
    auto renderer = std::shared_ptr<Renderer>(Renderer::createHeadless(screenWidth, screenHeight));
    engine.provide(renderer);
    installWorldDrawing(engine).clearColor = Color::white();
    SceneObject& cameraObject = engine.activeScene().createObject("Main Camera");
    cameraObject.setPosition({0, 0, -10});
    auto* camera = cameraObject.addComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 5.4F;
    for (int s = 0; s < 200; ++s) {
        std::vector<Vec3> pontos;
        for (int k = 0; k < 500; ++k) {
            const float t = static_cast<float>(k) / 500.0F;
            pontos.push_back({-8.5F + 17 * t, -4.8F + static_cast<float>(s) * 0.048F +
                                                  0.4F * std::sin(t * 25 + static_cast<float>(s)),
                              0});
        }
        BezierPath path;
        path.Interpolate(pontos, escala);
        SceneObject& traco = engine.activeScene().createObject("Line");
        auto* line = traco.addComponent<PolylineRenderer>();
        line->setPositions(path.GetDrawingPoints());
        line->startWidth = line->endWidth = 0.12F;
        line->setColor({0.9F, 0.3F, 0.2F, 1});
        line->sortingOrder = s + 1;
        for (int d = 0; d < 2; ++d) {
            SceneObject& gotaObjeto = engine.activeScene().createObject("PaintLine", &traco);
            gotaObjeto.addComponent<PolylineRenderer>()->sortingOrder = s + 1;
            auto* gota = gotaObjeto.addComponent<PaintLine>();
            gota->firstPoint = gota->secondPoint = pontos[static_cast<std::size_t>(100 + d * 250)];
            gota->targetPoint = gota->firstPoint - Vec3{0, 1000, 0}; // far below: it runs all the while
            gota->startWidth = 0.06F;
            gota->targetWidth = 0.02F;
            gota->moveLerpSpeed = gota->widthLerpSpeed = 0.1F;
            gota->Begin();
        }
    }
    engine.runFrame();
    for (auto _ : state) {
        engine.runFrame();
    }
}
BENCHMARK(frameWith200Strokes)->Unit(benchmark::kMillisecond);

void fullScreenCopy(benchmark::State& state) { fullScreenCopyFloor(state, screenWidth, screenHeight); }
BENCHMARK(fullScreenCopy)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace lumora::app
