/*
 * Drives the program frame by frame: each frame reads the clock, updates the shared times, then
 * runs stage handlers, component hooks, routines and physics in a fixed order, with destruction
 * and scene switches last. Running components sit in running_, where a leaver only blanks its
 * slot, so hooks may stop components while the list is walked; compactRunning closes the gaps
 * after a pass. Starts and destructions wait in queues of handles, which read as empty if their
 * target dies first.
 */
#include "engine/core/Engine.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace lumora {
namespace {
Engine*& currentEngine() {
    static Engine* engine = nullptr;
    return engine;
}
// Bounds the catch-up after a stall so that a slow frame can't snowball into more physics steps.
constexpr int maxPhysicsStepsPerFrame = 8;
} // namespace

// The engine becomes the current one only once its members are built, replacing any set before it.
// Members declared after scenes_, such as stages_, do not exist yet when scenes_ receives the
// engine.
Engine::Engine(EngineOptions options)
    : clock_(options.clock ? std::move(options.clock) : std::make_unique<VirtualClock>()),
      physicsStep_(options.physicsStep), routines_(time_), resources_(options.contentRoot), scenes_(*this) {
    currentEngine() = this;
}

Engine::~Engine() {
    scenes_.show(std::make_unique<Scene>(""));
    // An engine created later has overwritten the pointer, and its registration must survive the
    // end of this one.
    if (currentEngine() == this) {
        currentEngine() = nullptr;
    }
}

Engine& Engine::current() {
    if (currentEngine() == nullptr) {
        throw std::logic_error("no engine is running");
    }
    return *currentEngine();
}

bool Engine::exists() { return currentEngine() != nullptr; }

void Engine::addStageHandler(FrameStage stage, std::function<void()> handler) {
    stages_[stage].push_back(std::move(handler));
}

void Engine::runStage(FrameStage stage) {
    auto it = stages_.find(stage);
    if (it == stages_.end()) {
        return;
    }
    for (auto& handler : it->second) {
        handler();
    }
}

void Engine::smoothFrameTime() {
    const double step = std::min(time_.deltaTime, FrameTime::maxSmoothedStep);
    if (step <= 0) {
        return;
    }
    // The first measured frame starts the average, so a steady clock reads its exact step.
    time_.smoothDeltaTime = time_.smoothDeltaTime <= 0
                                ? step
                                : time_.smoothDeltaTime + FrameTime::smoothingFactor * (step - time_.smoothDeltaTime);
}

void Engine::runFrame() {
    const double now = clock_->now();
    // Needs the previous realTime, so it comes before that is overwritten. The first frame has no
    // predecessor and gets 0, whatever the clock reads.
    time_.realDeltaTime = firstFrame_ ? 0 : now - time_.realTime;
    firstFrame_ = false;
    ++time_.frame;
    time_.realTime = now;
    time_.deltaTime = time_.realDeltaTime;
    time_.gameTime += time_.deltaTime;
    smoothFrameTime();

    runStage(FrameStage::Tracking);
    runStage(FrameStage::Input);
    runStage(FrameStage::PointerDispatch);
    scenes_.advanceLoads();
    runFrameHooks();
    routines_.runFrame();
    runStage(FrameStage::Tweens);
    runPhysics();
    runStage(FrameStage::Layout);
    drawnThisFrame_ = false;
    if (!drawOnlyLookedAt_ || drawWanted_) {
        runDraw();
    }
    routines_.runEndOfFrame();
    destroyQueued();
    scenes_.applyPendingSwitch();
}

void Engine::runDraw() {
    // Both flags change before the handlers run: a handler calling lookAtFrame then asks for the
    // next frame, and one calling ensureFrameDrawn does not draw again.
    drawWanted_ = false;
    drawnThisFrame_ = true;
    runStage(FrameStage::Draw);
}

void Engine::ensureFrameDrawn() {
    if (!drawnThisFrame_) {
        runDraw();
    }
}

// Runs at least one frame, even for zero seconds, and stops early on a quit request. The 1e-9
// absorbs rounding: ten steps of 0.1 add up to slightly under 1.0 and would otherwise cost an
// eleventh frame.
void Engine::advance(double seconds) {
    const double until = time_.gameTime + seconds;
    do {
        runFrame();
    } while (time_.gameTime + 1e-9 < until && !quitRequested_);
}

void Engine::componentRunning(Component& component) {
    component.frameSlot_ = running_.size();
    running_.push_back(&component);
    ++runningCount_;
    if (!component.started_) {
        pendingStarts_.push_back(component.handle());
    }
}

// The slot must still hold this component before it is blanked, and the count falls only then.
// Afterwards the index is the largest size_t, which fails the bounds test, so a repeated stop
// changes nothing.
void Engine::componentStopped(Component& component) {
    if (component.frameSlot_ < running_.size() && running_[component.frameSlot_] == &component) {
        running_[component.frameSlot_] = nullptr;
        --runningCount_;
    }
    component.frameSlot_ = static_cast<std::size_t>(-1);
}

void Engine::runStarts() {
    // Starts can create objects whose components start in the same pass.
    while (!pendingStarts_.empty()) {
        auto batch = std::move(pendingStarts_);
        pendingStarts_.clear();
        for (auto& h : batch) {
            Component* c = h.get();
            // A component stopped before its start is passed over; started_ stays false, so
            // componentRunning queues it again later. If that leaves two handles in the queue, the
            // second finds started_ set.
            if (c != nullptr && !c->started_ && c->running_) {
                c->started_ = true;
                c->onStart();
            }
        }
    }
}

void Engine::runScreenChanges() {
    if (screen_.width == laidOutFor_.width && screen_.height == laidOutFor_.height) {
        return;
    }
    laidOutFor_ = screen_;
    callStarted(&Component::onScreenChanged);
    compactRunning();
}

void Engine::runFrameHooks() {
    // Components that start now see the new size anyway; those already running lay out again.
    runScreenChanges();
    runStarts();
    // Components enabled during this pass begin on the next frame.
    callStarted(&Component::onFrame);
    compactRunning();
}

void Engine::callStarted(void (Component::*hook)()) {
    // Walks by index because a hook may append to running_ and move its storage; slots below the
    // saved count keep their places until compactRunning.
    const std::size_t count = running_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (Component* c = running_[i]; c != nullptr && c->started_) {
            (c->*hook)();
        }
    }
}

void Engine::compactRunning() {
    if (runningCount_ == running_.size()) {
        return;
    }
    std::erase(running_, nullptr);
    for (std::size_t i = 0; i < running_.size(); ++i) {
        running_[i]->frameSlot_ = i;
    }
}

void Engine::runPhysics() {
    int steps = 0;
    while (physicsTime_ + physicsStep_ <= time_.gameTime + 1e-9 && steps < maxPhysicsStepsPerFrame) {
        physicsTime_ += physicsStep_;
        ++steps;
        ++physicsSteps_;
        callStarted(&Component::onPhysicsStep);
        runStage(FrameStage::Physics);
    }
    // At the step limit the backlog is dropped down to one step: a jump from 0 to 1.0 seconds with
    // a 0.02 step simulates up to 0.16, then physicsTime_ moves to 0.98.
    if (steps == maxPhysicsStepsPerFrame) {
        physicsTime_ = std::max(physicsTime_, time_.gameTime - physicsStep_);
    }
    compactRunning();
}

void Engine::queueDestroy(SceneObject& object) { destroyObjects_.push_back(object.handle()); }

void Engine::queueDestroy(Component& component) { destroyComponents_.push_back(component.handle()); }

void Engine::destroyQueued() {
    // Destroy hooks may queue more; keep going until nothing is left.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        auto components = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& h : components) {
            // A component queued twice, or already destroyed along with its object, reads as null
            // here and is skipped.
            Component* c = h.get();
            if (c == nullptr) {
                continue;
            }
            routines_.stopOwner(c);
            if (c->running_) {
                c->running_ = false;
                componentStopped(*c);
                c->onDisabled();
            }
            if (c->awakened_) {
                c->onDestroyed();
            }
            auto& list = c->object_->components_;
            std::erase_if(list, [&](const auto& p) { return p.get() == c; });
        }
        auto objects = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& h : objects) {
            SceneObject* o = h.get();
            if (o == nullptr) {
                continue;
            }
            // Deactivation comes first, while the subtree is intact; then awakened components
            // throughout it get onDestroyed, and only after that does releasing the detached owner
            // free the object.
            if (o->activeInHierarchy()) {
                o->activeSelf_ = false;
                o->propagateActivation(true);
            }
            std::vector<SceneObject*> all{o};
            auto below = o->descendants();
            all.insert(all.end(), below.begin(), below.end());
            for (SceneObject* each : all) {
                for (const auto& c : each->components_) {
                    routines_.stopOwner(c.get());
                    if (c->awakened_) {
                        c->onDestroyed();
                    }
                }
            }
            auto owned = o->detachFromParent();
            owned.reset();
        }
    }
    compactRunning();
}

double Engine::secondsUntilDue() const {
    if (scenes_.hasPendingWork() || !pendingStarts_.empty() || !destroyObjects_.empty() ||
        time_.gameTime < awakeUntil_) {
        return 0;
    }
    return routines_.secondsUntilDue();
}

} // namespace lumora
