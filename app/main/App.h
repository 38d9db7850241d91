#pragma once

#include "app/main/AppOptions.h"
#include "engine/core/Engine.h"

#include <memory>

namespace lumora::app {

// The whole app on one engine: every module installed, every component type registered,
// the progress store opened, the first scene loaded.
class App {
public:
    explicit App(AppOptions options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    Engine& engine() { return *engine_; }
    const AppOptions& options() const { return options_; }

    // Runs until the window closes or the app quits. Returns the exit code.
    int runWindow();
    // Plays a script headless and writes its report and screenshots into outDir.
    int play(const std::filesystem::path& script, const std::filesystem::path& outDir);

private:
    void installModules();
    void installDrawing();
    double idleSeconds() const;

    static constexpr int headlessWidth = 1920;
    static constexpr int headlessHeight = 1080;
    static constexpr double networkFrameSeconds = 1.0 / 60; // the virtual clock's step


    AppOptions options_;
    bool fitWindow_ = false; // no size given: the window fits the display
    bool paceByNetwork_ = false; // headless play: frames wait for running requests
    std::unique_ptr<Engine> engine_;
};

// One line per component type the scenes may name.
void registerAllTypes();

} // namespace lumora::app
