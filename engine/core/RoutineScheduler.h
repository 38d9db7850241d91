#pragma once

#include "engine/core/Clock.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lumora {

using RoutineId = std::uint64_t;

// Runs the routines of every component, once per frame, on the main thread.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const FrameTime& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait. `owner` is the component it belongs to;
    // `ownerName` names it in error lines.
    RoutineId start(const void* owner, std::weak_ptr<LifeToken> ownerAlive, std::string ownerName, Routine routine);
    void stop(RoutineId id);
    void stopOwner(const void* owner);
    bool isRunning(RoutineId id) const;
    std::size_t count() const;
    std::size_t countOwner(const void* owner) const;

    // The routines stage: resumes every routine whose wait is over.
    void runFrame();
    // The end-of-frame stage: resumes the routines waiting for the frame to be drawn.
    void runEndOfFrame();
    // Seconds until the earliest timed wait is due; 0 when something waits for a frame; -1 when idle.
    double secondsUntilDue() const;

    // Fills in a wait's deadline from the clocks; called by the awaitables.
    void resolve(RoutineWait& wait, RoutineWait::Kind kind, double seconds) const;

private:
    struct Entry {
        RoutineId id = 0;
        const void* owner = nullptr;
        std::weak_ptr<LifeToken> ownerAlive;
        std::string ownerName;
        Routine::Handle root;
        RoutineWait wait;
        bool resuming = false;
        bool stopped = false;
    };

    bool isDue(const Entry& entry, bool endOfFramePass) const;
    void resume(Entry& entry);
    void finishIfDone(Entry& entry);
    void runPass(bool endOfFramePass);
    void removeStopped();

    const FrameTime& time_;
    std::vector<std::unique_ptr<Entry>> entries_;
    RoutineId nextId_ = 1;
    bool inEndOfFramePass_ = false;
    int passDepth_ = 0;
};

} // namespace lumora
