/*
 * Times the 2D and 3D physics steps on made-up scenes of several sizes. Each benchmark calls
 * installPhysics before it asks the engine for a physics service, fills the active scene once
 * outside the timed loop, and then steps that same scene in every iteration. The value given to
 * Arg is the number of boxes, and the contact count read after the last step is reported beside
 * the time.
 */
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/BoxCollider3D.h"
#include "engine/physics/ContactSystem2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Physics3D.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <string>
#include <vector>

namespace lumora {
namespace {

// A game screen's worth of UI boxes under a canvas: a grid of targets and draggables, a tenth of
// them moving each step so that contacts begin and end.
void contactStep2D(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine engine;
    installPhysics(engine);
    Scene& scene = engine.activeScene();
    SceneObject& canvas = scene.createObject("Canvas");
    canvas.ensureUiRect();
    canvas.setRectSize({1920, 1080});
    std::vector<SceneObject*> movers;
    for (int i = 0; i < count; ++i) {
        SceneObject& o = scene.createObject("Box" + std::to_string(i), &canvas);
        o.ensureUiRect();
        o.setRectSize({60, 60});
        // Thirty boxes to a row at a pitch of 64, so box 31 starts at (64, 64). The boxes are 60
        // wide, which leaves a gap of 4 that one step of a mover can cross.
        o.setPosition({static_cast<float>(i % 30) * 64.0F, static_cast<float>(i / 30) * 64.0F, 0});
        o.setTag(i % 2 == 0 ? "Colisor" : "Untagged");
        o.addComponent<BoxCollider2D>();
        // Every tenth index is even, so all movers carry the "Colisor" tag.
        if (i % 10 == 0) {
            movers.push_back(&o);
        }
    }
    auto& contacts = engine.service<ContactSystem2D>();
    float t = 0;
    for (auto _ : state) {
        t += 0.1F;
        for (SceneObject* m : movers) {
            // Each step adds a vector of length 8 whose direction turns by 0.1 radian, so a mover
            // goes round a circle of radius about 80 and is back near its start after about 63
            // steps instead of drifting off the grid.
            m->setPosition(m->position() + Vec3{std::sin(t) * 8.0F, std::cos(t) * 8.0F, 0});
        }
        contacts.step(scene);
    }
    state.counters["contacts"] = static_cast<double>(contacts.contactCount());
}
BENCHMARK(contactStep2D)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The AR screens: a few dozen boxes in trigger contact tests and a ray cast per step.
void contactStepAndRay3D(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine engine;
    installPhysics(engine);
    Scene& scene = engine.activeScene();
    for (int i = 0; i < count; ++i) {
        SceneObject& o = scene.createObject("Box" + std::to_string(i));
        // Ten to a row, starting at z = 5: box 23 lands at (3.6, 0, 7.4).
        o.setPosition({static_cast<float>(i % 10) * 1.2F, 0, static_cast<float>(i / 10) * 1.2F + 5});
        o.setEulerAngles({0, static_cast<float>(i) * 17.0F, 0});
        o.addComponent<BoxCollider3D>()->isTrigger = i % 2 == 0;
    }
    auto& physics = engine.service<Physics3D>();
    for (auto _ : state) {
        physics.step(scene);
        // DoNotOptimize keeps the result in use, or the compiler could drop the ray cast.
        benchmark::DoNotOptimize(physics.raycast({{3, 0, 0}, {0, 0, 1}}));
    }
    state.counters["contacts"] = static_cast<double>(physics.contactCount());
}
BENCHMARK(contactStepAndRay3D)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace lumora
