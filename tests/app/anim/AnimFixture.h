#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/ui/InstallUi.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace lumora::app::testing {

// A headless engine at ten frames per second of game time, with tweens and the UI installed.
// The first frame (t = 0) has run; the log starts empty.
class AnimFixture : public ::testing::Test {
protected:
    static constexpr double step = 0.1;

    explicit AnimFixture(std::filesystem::path contentRoot = {})
        : engine(EngineOptions{std::make_unique<VirtualClock>(step), 0.02, std::move(contentRoot)}) {}

    // Installs the modules and runs the first frame; a fixture may provide a renderer first.
    void SetUp() override {
        installTweens(engine);
        installUi(engine);
        Log::clear();
        engine.runFrame();
    }

    Scene& scene() { return engine.activeScene(); }
    double now() const { return engine.time().gameTime; }

    SceneObject& uiObject(const std::string& name, SceneObject* parent = nullptr) {
        SceneObject& o = scene().createObject(name, parent);
        o.ensureUiRect();
        return o;
    }

    // Adds a component to an inactive object, so the test can fill its records before the
    // object's activation runs the enable hook.
    template <typename T> T& addInactive(SceneObject& o) {
        o.setActive(false);
        return *o.addComponent<T>();
    }

    // Runs frames until game time reaches `t`.
    void runTo(double t) {
        while (now() + 1e-9 < t) {
            engine.runFrame();
        }
    }

    Engine engine;
};

} // namespace lumora::app::testing
