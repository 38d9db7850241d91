#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/InstallAudio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/ui/InstallUi.h"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace lumora::app::testing {

// A headless engine at ten frames per second of game time, with tweens, the UI and silent
// audio installed.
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
        installAudio(engine, false);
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

    // A silent clip of `seconds`.
    static std::shared_ptr<AudioClip> clip(double seconds) {
        return std::make_shared<AudioClip>(
            "bip", 8000, 1, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 8000)));
    }

    Engine engine;
};

} // namespace lumora::app::testing
