#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace lumora {

class RoutineScheduler;

// What a suspended routine waits for. The scheduler checks it once per frame.
struct RoutineWait {
    enum class Kind { NextFrame, GameTime, RealTime, Until, EndOfFrame };
    Kind kind = Kind::NextFrame;
    double until = 0;                // seconds on the game or real clock
    std::function<bool()> condition; // Kind::Until
    std::uint64_t eligibleFrame = 0; // the first frame on which it may resume
    std::coroutine_handle<> leaf;    // the innermost suspended routine, the one to resume
};

// A C++20 coroutine owned by a component and resumed by the engine on the main thread.
// `co_await` inside one: wait(s), waitRealtime(s), nextFrame(), endOfFrame(), waitUntil(pred),
// or another Routine (runs it to its end first).
class Routine {
public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        std::coroutine_handle<> continuation; // the routine awaiting this one
        RoutineWait* wait = nullptr;          // where the innermost wait is recorded
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto next = h.promise().continuation;
                return next ? next : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { destroy(); }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it at once, inside the awaiting routine's slot, to its end.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
        auto& child = handle_.promise();
        child.scheduler = parent.promise().scheduler;
        child.wait = parent.promise().wait;
        child.continuation = parent;
        return handle_;
    }
    void await_resume() const {
        if (handle_ && handle_.promise().error) {
            std::rethrow_exception(handle_.promise().error);
        }
    }

private:
    void destroy() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_;
};

// Awaitable that records a wait and suspends until the scheduler resumes the routine.
struct RoutineSuspend {
    RoutineWait::Kind kind = RoutineWait::Kind::NextFrame;
    double seconds = 0;
    std::function<bool()> condition;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

// Resumes on the first frame whose game time is at least `seconds` later; wait(0) resumes on the next frame.
RoutineSuspend wait(double seconds);
// The same on the real clock, unaffected by game time.
RoutineSuspend waitRealtime(double seconds);
// Resumes in the routines stage of the next frame.
RoutineSuspend nextFrame();
// Resumes after this frame has been drawn (screen capture sees the finished frame).
RoutineSuspend endOfFrame();
// Resumes on the first later frame on which `condition` holds, checked once per frame.
RoutineSuspend waitUntil(std::function<bool()> condition);

} // namespace lumora
