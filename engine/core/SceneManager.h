#pragma once

#include "engine/core/Scene.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lumora {

class Engine;

// Where scenes come from (the data files). Parsing is separate from building so that a
// background load can spread its work over frames and report progress.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    virtual bool has(const std::string& name) const = 0;
    // Reads and checks the scene's file; no side effects on the engine. Throws on broken data.
    virtual std::shared_ptr<const void> parse(const std::string& name) = 0;
    // The resource paths the parsed scene may name, so that a background load can prepare them.
    virtual std::vector<std::string> namesIn(const std::shared_ptr<const void>& /*parsed*/) const { return {}; }
    // Builds the object tree from what parse returned; no hooks run yet.
    virtual std::unique_ptr<Scene> build(const std::string& name, const std::shared_ptr<const void>& parsed) = 0;
};

// A scene loading in the background. Progress rises to 0.9 while the scene loads: parsed, its
// resources prepared on a worker (pictures decoded) while frames go on, the progress rising with
// the share of them made and never falling, built on a frame after
// the last of them is made. The switch happens at the end of the frame on which it is built, and
// then isDone() turns true; the resources cached for the scenes before it that the load did not
// name are let go then, and freed a little each frame after. On a virtual clock
// the frame that starts the preparation waits for it, so that a headless run takes the same
// frames however fast the worker is.
class SceneLoad {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }
    const std::string& sceneName() const { return name_; }

private:
    friend class SceneManager;
    std::string name_;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
    std::shared_ptr<const void> parsed_;
    bool prepared_ = false; // its resources all made
    std::unique_ptr<Scene> built_;
};

class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    void setSource(std::unique_ptr<SceneSource> source) { source_ = std::move(source); }
    SceneSource* source() const { return source_.get(); }

    Scene& active() const { return *active_; }
    const std::string& activeName() const { return active_->name(); }

    // Replaces the active scene at the end of this frame. An unknown name or a broken scene is
    // logged and nothing changes; the return value says which happened, with the logged reason
    // in lastLoadError().
    bool load(const std::string& name);
    const std::string& lastLoadError() const { return lastLoadError_; }
    std::shared_ptr<SceneLoad> loadInBackground(const std::string& name);
    void reloadActive() { load(active_->name()); }
    // Replaces the active scene with an empty one of the same name at the end of this frame.
    void unloadActive();
    // Puts a scene built in code on screen at once (tests, tools).
    Scene& show(std::unique_ptr<Scene> scene);
    bool exists(const std::string& name) const { return source_ && source_->has(name); }
    // What a scene's code loads as it starts, beyond what its file names: prepared with the
    // scene's own resources on a background load.
    void setStartResources(std::function<std::vector<std::string>(const std::string& scene)> names) {
        startResources_ = std::move(names);
    }
    // Whether the frame that starts preparing a background load waits for the worker. By default
    // it does on a virtual clock only; a benchmark turns it off to see a window's frames.
    void setPreparationsInStep(bool wait) { preparationsInStep_ = wait; }
    bool preparationsInStep() const;

    // Frame stage: advances background loads (once per frame, before per-frame hooks).
    void advanceLoads();
    // Frame stage: performs a pending switch (last in the frame).
    void applyPendingSwitch();
    bool hasPendingWork() const { return pending_ != nullptr || !loads_.empty(); }

private:
    std::unique_ptr<Scene> buildNow(const std::string& name);
    void startPreparing(SceneLoad& load);
    // A scene from a background load lets go of what only the scenes before it used.
    void switchTo(std::unique_ptr<Scene> next, bool prepared);

    Engine& engine_;
    std::unique_ptr<SceneSource> source_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> pending_;
    std::vector<std::shared_ptr<SceneLoad>> loads_;
    std::string lastLoadError_;
    std::function<std::vector<std::string>(const std::string& scene)> startResources_;
    std::optional<bool> preparationsInStep_;
};

} // namespace lumora
