#pragma once

#include "engine/animation/InstallAnimation.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "tests/engine/store/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace lumora::testing {

inline void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3F) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// An engine on the virtual clock (60 frames a second) over a fresh resource folder, with the
// animation resources installed and one object, "Frog", with a child "Body".
class AnimationFixture : public ::testing::Test {
protected:
    AnimationFixture() : engine(EngineOptions{nullptr, 0.02, folder.path()}) {
        Log::clear();
        installAnimation(engine);
        frog = &engine.activeScene().createObject("Frog");
        body = &engine.activeScene().createObject("Body", frog);
    }

    // Writes a resource file (path with its extension) under the resource folder.
    void write(const std::string& path, const std::string& text) {
        const auto file = folder / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    // A clip moving the object along x from 0 to `to` over `seconds`.
    void writeMove(const std::string& path, float to, float seconds, bool loop = false) {
        write(path + ".anim.json", R"({"loop": )" + std::string(loop ? "true" : "false") +
                                       R"(, "tracks": [{"property": "localPosition", "keys": [)"
                                       R"({"time": 0, "value": [0, 0, 0]}, {"time": )" +
                                       std::to_string(seconds) + R"(, "value": [)" + std::to_string(to) +
                                       ", 0, 0]}]}]}");
    }

    TempFolder folder;
    Engine engine;
    SceneObject* frog = nullptr;
    SceneObject* body = nullptr;
};

} // namespace lumora::testing
