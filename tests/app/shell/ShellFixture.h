#pragma once

#include "app/main/App.h"
#include "app/shell/InfosControle.h"
#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/player/Player.h"
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <unistd.h>

namespace lumora::app::testing {

// The whole app, headless, on a fresh data folder and on the packaged content, starting at
// `startScene`. The web service points at a closed loopback port unless a test says otherwise.
class ShellFixture : public ::testing::Test {
protected:
    // No start scene: an empty scene "Teste" built in code.
    explicit ShellFixture(std::string startScene = "")
        : root_(std::filesystem::temp_directory_path() /
                ("lumora-shell-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          startScene_(std::move(startScene)) {}

    void SetUp() override {
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        settingsFile_ = root_ / "settings.json";
        std::ofstream(settingsFile_) << settingsText_;
        Log::clear();
        Log::setEchoLevel(LogLevel::Warning);
        startApp();
    }
    void TearDown() override {
        app_.reset();
        Log::setEchoLevel(LogLevel::Info);
        std::filesystem::remove_all(root_);
    }

    // Starts (again) on the same data folder, as a second run of the app does.
    void startApp() {
        app_.reset();
        AppOptions options;
        options.content = content_;
        options.dataDir = root_ / "data";
        options.settings = settingsFile_;
        options.startScene = startScene_.empty() ? "Abertura" : startScene_;
        options.seed = 1;
        options.camera.kind = CameraChoice::Kind::None; // a webcam on the machine must not change what a test sees
        options.width = 960; // drawing a smaller screen keeps the frames quick
        options.height = 540;
        app_ = std::make_unique<App>(std::move(options));
        player_ = std::make_unique<Player>(app_->engine());
        // As the play command does: a 3D object's screen point through the main camera.
        player_->projectToScreen = [this](const SceneObject& o) {
            Camera* camera = Camera::main(scene());
            return camera != nullptr ? camera->worldToScreen(o.position()).xy() : o.position().xy();
        };
        // The first frame puts the start scene on screen, the second starts its components.
        engine().runFrame();
        if (startScene_.empty()) {
            showEmptyScene();
        }
        engine().runFrame();
    }

    void showEmptyScene() { engine().scenes().show(std::make_unique<Scene>("Teste")); }

    Engine& engine() { return app_->engine(); }
    Player& player() { return *player_; }
    Scene& scene() { return engine().activeScene(); }
    KeyValueStore& store() { return engine().service<KeyValueStore>(); }
    SceneObject& object(const std::string& path) { return player_->object(path); }

    // Runs frames until the condition holds, for at most `wallSeconds` of real time (web
    // requests take real time; the virtual clock does not wait for them).
    bool runUntil(const std::function<bool()>& condition, double wallSeconds = 15) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        while (std::chrono::steady_clock::now() < deadline) {
            engine().runFrame();
            if (condition()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    bool runUntilScene(const std::string& name, double wallSeconds = 15) {
        return runUntil([&] { return engine().scenes().activeName() == name; }, wallSeconds);
    }

    // Content as packaged, or a mirror of it that leaves one file out (a missing resource).
    void leaveOutOfContent(const std::filesystem::path& relative) {
        namespace fs = std::filesystem;
        const fs::path packaged = fs::path(LUMORA_SOURCE_DIR) / "content";
        content_ = root_ / "content";
        fs::path from = packaged;
        fs::path to = content_;
        // Each folder on the way is made afresh; everything beside the path is linked.
        for (const fs::path& part : relative) {
            fs::create_directories(to);
            for (const auto& entry : fs::directory_iterator(from)) {
                if (entry.path().filename() != part) {
                    fs::create_symlink(entry.path(), to / entry.path().filename());
                }
            }
            from /= part;
            to /= part;
        }
    }

    std::filesystem::path root_;
    std::filesystem::path content_ = std::filesystem::path(LUMORA_SOURCE_DIR) / "content";
    std::filesystem::path settingsFile_;
    std::string settingsText_ = R"({"webService": {"host": "127.0.0.1", "port": 1}, "probeUrl": "http://127.0.0.1:1/"})";
    std::string startScene_;
    std::unique_ptr<App> app_;
    std::unique_ptr<Player> player_;
};

} // namespace lumora::app::testing
