/*
 * Runs coroutines side by side on one thread, with an entry for each. start() runs a routine at
 * once up to its first wait; resolve() turns each wait into a frame number and, if timed, a clock
 * value, which isDue() tests in later passes. Stopping only marks an entry, and removeStopped()
 * destroys the coroutine when no pass or routine is executing. The clock is only read here, so
 * time_ has to be advanced before a pass.
 */
#include "engine/core/RoutineScheduler.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace lumora {
namespace {
// Waits often come from float fields (0.3f is a little over 0.3 s) and clocks from sums of
// binary fractions; the slack keeps a wait and a tween of the same length landing together.
constexpr double timeSlack = 1e-6;
} // namespace

RoutineScheduler::~RoutineScheduler() {
    for (auto& entry : entries_) {
        if (entry->root) {
            entry->root.destroy();
        }
    }
}

void RoutineScheduler::resolve(RoutineWait& wait, RoutineWait::Kind kind, double seconds) const {
    wait.kind = kind;
    // A routine that suspends during the end-of-frame stage waits for the next frame's stage.
    wait.eligibleFrame = time_.frame + 1;
    // In frame 10, endOfFrame() called from the routines pass is due in frame 10 itself; called
    // from the end-of-frame pass, in frame 11.
    if (kind == RoutineWait::Kind::EndOfFrame && !inEndOfFramePass_) {
        wait.eligibleFrame = time_.frame;
    }
    if (kind == RoutineWait::Kind::GameTime) {
        // A negative wait counts as 0, which still means the next frame.
        wait.until = time_.gameTime + std::max(0.0, seconds);
    } else if (kind == RoutineWait::Kind::RealTime) {
        wait.until = time_.realTime + std::max(0.0, seconds);
    }
}

RoutineId RoutineScheduler::start(const void* owner, std::weak_ptr<LifeToken> ownerAlive, std::string ownerName,
                                  Routine routine) {
    if (!routine.valid()) {
        return 0;
    }
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->owner = owner;
    entry->ownerAlive = std::move(ownerAlive);
    entry->ownerName = std::move(ownerName);
    entry->root = routine.release();
    entry->root.promise().scheduler = this;
    // The entry lives on the heap, so this pointer stays valid when entries_ grows. It must be set
    // before the first resume, as suspending writes through it.
    entry->root.promise().wait = &entry->wait;
    entry->wait.leaf = entry->root;
    Entry& started = *entry;
    entries_.push_back(std::move(entry));
    // Copied now, because a routine that ends without waiting has its entry deleted by
    // removeStopped() below.
    const RoutineId id = started.id;
    // Holds back removal while resume() still uses the entry, even if the routine stops itself.
    ++passDepth_;
    resume(started);
    --passDepth_;
    removeStopped();
    return id;
}

void RoutineScheduler::resume(Entry& entry) {
    entry.resuming = true;
    // When the innermost routine ends, the one awaiting it continues within this same call, so one
    // resume can run through several levels.
    entry.wait.leaf.resume();
    entry.resuming = false;
    finishIfDone(entry);
}

void RoutineScheduler::finishIfDone(Entry& entry) {
    if (!entry.root.done()) {
        return;
    }
    // An error in a nested routine is rethrown in the one awaiting it, so only what no level
    // caught arrives here. It ends this routine and leaves the others running.
    if (auto error = entry.root.promise().error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            Log::error("routine of " + entry.ownerName + " failed: " + e.what());
        } catch (...) {
            Log::error("routine of " + entry.ownerName + " failed");
        }
    }
    entry.stopped = true;
}

bool RoutineScheduler::isDue(const Entry& entry, bool endOfFramePass) const {
    const RoutineWait& w = entry.wait;
    if (entry.stopped || entry.resuming || time_.frame < w.eligibleFrame) {
        return false;
    }
    // Each pass takes only its own kind of wait.
    if ((w.kind == RoutineWait::Kind::EndOfFrame) != endOfFramePass) {
        return false;
    }
    switch (w.kind) {
    case RoutineWait::Kind::NextFrame:
    case RoutineWait::Kind::EndOfFrame: return true;
    // wait(0.3f) asks for about 0.30000001 s; with the clock at 0.3 the slack makes it due now
    // instead of a frame later.
    case RoutineWait::Kind::GameTime: return time_.gameTime + timeSlack >= w.until;
    case RoutineWait::Kind::RealTime: return time_.realTime + timeSlack >= w.until;
    // Tested last, so the condition isn't called for a routine that is stopped or not yet
    // eligible.
    case RoutineWait::Kind::Until: return !w.condition || w.condition();
    }
    return false;
}

void RoutineScheduler::runPass(bool endOfFramePass) {
    inEndOfFramePass_ = endOfFramePass;
    ++passDepth_;
    // Routines started during the pass already ran to their first wait.
    const std::size_t existing = entries_.size();
    // Goes by index because a resumed routine may start others, and growing the vector would
    // invalidate iterators.
    for (std::size_t i = 0; i < existing && i < entries_.size(); ++i) {
        Entry& entry = *entries_[i];
        // Checked before resuming, since the routine's code may use its owner.
        if (entry.ownerAlive.expired()) {
            entry.stopped = true;
            continue;
        }
        if (isDue(entry, endOfFramePass)) {
            resume(entry);
        }
    }
    --passDepth_;
    inEndOfFramePass_ = false;
    removeStopped();
}

void RoutineScheduler::runFrame() { runPass(false); }
void RoutineScheduler::runEndOfFrame() { runPass(true); }

void RoutineScheduler::stop(RoutineId id) {
    for (auto& entry : entries_) {
        if (entry->id == id) {
            entry->stopped = true;
        }
    }
    // During a pass this does nothing yet; the pass removes the entry when it ends.
    removeStopped();
}

void RoutineScheduler::stopOwner(const void* owner) {
    for (auto& entry : entries_) {
        if (entry->owner == owner) {
            entry->stopped = true;
        }
    }
    removeStopped();
}

// A routine may stop itself (by deactivating its own object): its frame is destroyed only
// once nothing is executing inside it.
void RoutineScheduler::removeStopped() {
    if (passDepth_ > 0) {
        return;
    }
    bool anyResuming = std::any_of(entries_.begin(), entries_.end(), [](const auto& e) { return e->resuming; });
    if (anyResuming) {
        return;
    }
    std::vector<Routine::Handle> finished;
    std::erase_if(entries_, [&](const auto& e) {
        if (e->stopped) {
            finished.push_back(e->root);
            return true;
        }
        return false;
    });
    // Destroying a frame runs destructors that may stop or start routines; do it after the erase.
    for (auto h : finished) {
        h.destroy();
    }
}

bool RoutineScheduler::isRunning(RoutineId id) const {
    // A stopped routine counts as gone even while its entry awaits removal.
    return std::any_of(entries_.begin(), entries_.end(), [&](const auto& e) { return e->id == id && !e->stopped; });
}

std::size_t RoutineScheduler::count() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->stopped; }));
}

std::size_t RoutineScheduler::countOwner(const void* owner) const {
    return static_cast<std::size_t>(std::count_if(
        entries_.begin(), entries_.end(), [&](const auto& e) { return e->owner == owner && !e->stopped; }));
}

// Gives -1 when no routine is running, and 0 as soon as one waits for a frame or a condition.
// Waits of 2 s on the game clock and 0.5 s on the real clock give 0.5.
double RoutineScheduler::secondsUntilDue() const {
    double soonest = -1;
    for (const auto& e : entries_) {
        if (e->stopped) {
            continue;
        }
        double due = 0;
        if (e->wait.kind == RoutineWait::Kind::GameTime) {
            due = std::max(0.0, e->wait.until - time_.gameTime);
        } else if (e->wait.kind == RoutineWait::Kind::RealTime) {
            due = std::max(0.0, e->wait.until - time_.realTime);
        }
        soonest = soonest < 0 ? due : std::min(soonest, due);
    }
    return soonest;
}

} // namespace lumora
