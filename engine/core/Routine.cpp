/*
 * Links co_await to the scheduler: suspending records when to resume, and which coroutine, in the
 * wait slot that start() gave the routine.
 */
#include "engine/core/Routine.h"

#include "engine/core/RoutineScheduler.h"

namespace lumora {

void RoutineSuspend::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    auto& promise = h.promise();
    if (promise.wait == nullptr || promise.scheduler == nullptr) {
        return; // a routine that was never started stays suspended until it is destroyed
    }
    promise.wait->condition = std::move(condition);
    promise.scheduler->resolve(*promise.wait, kind, seconds);
    // With nested routines this is the innermost one; resuming the root instead would continue it
    // before the routine it awaits has ended.
    promise.wait->leaf = h;
}

RoutineSuspend wait(double seconds) { return {RoutineWait::Kind::GameTime, seconds, {}}; }
RoutineSuspend waitRealtime(double seconds) { return {RoutineWait::Kind::RealTime, seconds, {}}; }
RoutineSuspend nextFrame() { return {RoutineWait::Kind::NextFrame, 0, {}}; }
RoutineSuspend endOfFrame() { return {RoutineWait::Kind::EndOfFrame, 0, {}}; }
RoutineSuspend waitUntil(std::function<bool()> condition) {
    return {RoutineWait::Kind::Until, 0, std::move(condition)};
}

} // namespace lumora
