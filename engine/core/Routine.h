#pragma once
// Routines are coroutines resumed by the runtime between frames:
//
//   Routine Door::open() {
//       co_await wait_seconds(1.5f);   // scaled game time
//       co_await next_frame();
//       co_await end_of_frame();       // after this frame's after-frame hooks
//   }
//
// Creating a routine does not run it; Component::start_routine runs its first
// step at once, up to its first wait.
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/core/Coro.h"

namespace engine {

using RoutineId = std::uint64_t;

enum class WaitKind { none, seconds, real_seconds, next_frame, end_of_frame, until };

struct WaitRequest {
    WaitKind kind = WaitKind::none;
    double seconds = 0.0;
    std::function<bool()> condition;
};

class Routine {
public:
    struct promise_type {
        WaitRequest wait;
        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle release() { return std::exchange(handle_, {}); }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

struct WaitAwaiter {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(request); }
    void await_resume() const noexcept {}
};

inline WaitAwaiter wait_seconds(double seconds) { return {{WaitKind::seconds, seconds, {}}}; }
// Counts real time, unaffected by the time scale.
inline WaitAwaiter wait_real_seconds(double seconds) { return {{WaitKind::real_seconds, seconds, {}}}; }
inline WaitAwaiter next_frame() { return {{WaitKind::next_frame, 0.0, {}}}; }
inline WaitAwaiter end_of_frame() { return {{WaitKind::end_of_frame, 0.0, {}}}; }
// Checked once per frame, with the other due routines.
inline WaitAwaiter wait_until(std::function<bool()> condition) {
    return {{WaitKind::until, 0.0, std::move(condition)}};
}

}  // namespace engine
