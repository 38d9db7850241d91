#pragma once

#include "ContactRecorder.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace lumora::testing {

// An engine with physics whose frames each run exactly one physics step, and a shared contact log.
class PhysicsFixture : public ::testing::Test {
protected:
    static constexpr double stepSeconds = 0.02;

    PhysicsFixture() : engine(EngineOptions{std::make_unique<VirtualClock>(stepSeconds), stepSeconds, {}}) {
        installPhysics(engine);
        engine.runFrame(); // the first frame is at time 0 and has no physics step
    }

    Scene& scene() { return engine.activeScene(); }
    // A fresh, empty scene (for each row of a table).
    void newScene() { engine.scenes().show(std::make_unique<Scene>("Case")); }
    // Runs one frame (one physics step) and returns what was reported during it.
    std::vector<std::string> step() {
        log.clear();
        engine.runFrame();
        return log;
    }

    Engine engine;
    std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

} // namespace lumora::testing
