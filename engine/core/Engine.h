#pragma once

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/InputQueue.h"
#include "engine/core/Resources.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"

#include <algorithm>
#include <any>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <vector>

namespace lumora {

// Stages that other modules fill in; the engine runs them in the one frame order below.
// Layout runs every frame, Draw only for frames that are drawn (see drawOnlyLookedAtFrames).
enum class FrameStage { Tracking, Input, PointerDispatch, Tweens, Physics, Layout, Draw };

struct EngineOptions {
    std::unique_ptr<Clock> clock;          // default: a virtual clock
    double physicsStep = 0.02;             // seconds of game time per physics step
    std::filesystem::path contentRoot;     // folder of content/resources
};

// The engine of this process: clocks, scenes, routines, services and the frame loop.
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine that app code without a component at hand reaches (one per process; tests make one per test).
    static Engine& current();
    static bool exists();

    // One frame, in this order:
    //   camera tracking (so taps and drags see this frame's page pose) -> input events
    //   -> pointer and drag dispatch -> scene loads -> screen-size changes
    //   -> starts and per-frame hooks
    //   -> routines -> tweens -> physics steps (per-step hooks, then contacts) -> layout -> drawing
    //   -> end-of-frame routines -> deferred destruction -> scene switch.
    void runFrame();
    // Runs frames until `seconds` of game time have passed (headless runs).
    void advance(double seconds);

    const FrameTime& time() const { return time_; }
    Clock& clock() { return *clock_; }
    double physicsStep() const { return physicsStep_; }
    // Physics steps run so far; tells contacts of one step from the next.
    std::uint64_t physicsStepCount() const { return physicsSteps_; }
    RoutineScheduler& routines() { return routines_; }
    SceneManager& scenes() { return scenes_; }
    Scene& activeScene() const { return scenes_.active(); }
    Resources& resources() { return resources_; }
    InputQueue& input() { return input_; }
    Screen& screen() { return screen_; }

    void addStageHandler(FrameStage stage, std::function<void()> handler);

    // Services other modules provide (renderer, audio, store, HTTP ...), one per type.
    template <typename T>
    void provide(std::shared_ptr<T> service) {
        services_[typeid(T)] = std::move(service);
    }
    template <typename T>
    T* findService() const {
        auto it = services_.find(typeid(T));
        return it == services_.end() ? nullptr : std::any_cast<std::shared_ptr<T>>(it->second).get();
    }
    template <typename T>
    T& service() const {
        if (T* s = findService<T>()) {
            return *s;
        }
        throw std::logic_error(std::string("engine service missing: ") + typeid(T).name());
    }

    // Headless play: the draw stage runs only for frames something looks at (a screenshot, a
    // saved picture, a pixel read); everything else runs every frame as before.
    void drawOnlyLookedAtFrames(bool on) { drawOnlyLookedAt_ = on; }
    // The frame under way is drawn if its draw stage is still to come, else the next one is.
    void lookAtFrame() { drawWanted_ = true; }
    // For a look taken after the draw stage (an end-of-frame capture): draws this frame now if
    // its draw stage was skipped.
    void ensureFrameDrawn();

    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Bookkeeping called by scene objects and components.
    void componentRunning(Component& component);
    void componentStopped(Component& component);
    void queueDestroy(SceneObject& object);
    void queueDestroy(Component& component);
    std::size_t runningComponentCount() const { return runningCount_; }
    // Seconds until something is due (routines, loads); 0 when the next frame has work; -1 when idle.
    double secondsUntilDue() const;
    // For changes computed from the clock at drawing time (a cross-fade): frames keep coming
    // for `seconds` of game time even in a window loop that sleeps while nothing is due.
    void keepFramesComing(double seconds) { awakeUntil_ = std::max(awakeUntil_, time_.gameTime + seconds); }

private:
    void runStage(FrameStage stage);
    void smoothFrameTime();
    void runStarts();
    void runFrameHooks();
    void runScreenChanges();
    void runPhysics();
    void runDraw();
    void destroyQueued();
    // Calls the hook on every started component running when the pass begins (not on those
    // that start during it).
    void callStarted(void (Component::*hook)());
    void compactRunning();

    std::unique_ptr<Clock> clock_;
    FrameTime time_;
    double physicsStep_;
    double physicsTime_ = 0;
    std::uint64_t physicsSteps_ = 0;
    RoutineScheduler routines_;
    Resources resources_;
    SceneManager scenes_;
    InputQueue input_;
    Screen screen_;
    Screen laidOutFor_; // the size the running components last laid out for
    std::map<FrameStage, std::vector<std::function<void()>>> stages_;
    std::map<std::type_index, std::any> services_;

    std::vector<Component*> running_; // enabled components on active objects; null slots are compacted
    std::size_t runningCount_ = 0;
    std::vector<Handle<Component>> pendingStarts_;
    std::vector<Handle<SceneObject>> destroyObjects_;
    std::vector<Handle<Component>> destroyComponents_;
    double awakeUntil_ = 0;
    bool quitRequested_ = false;
    bool drawOnlyLookedAt_ = false;
    bool drawWanted_ = false;
    bool drawnThisFrame_ = false;
    bool firstFrame_ = true;
};

} // namespace lumora
