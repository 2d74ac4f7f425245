#pragma once
// Timed routines: C++20 coroutines that wait in game time. A routine runs its first step at once
// when started, in the caller's frame; `co_await wait(s)` resumes it in the routine phase of the
// first frame whose time is at least (now + s). Routines belong to a component and stop when its
// object is destroyed or deactivated, or its scene unloads.
#if __has_include(<coroutine>)
#include <coroutine>
#else
// The browser build's C++ library (emscripten's) still has the coroutine types only as
// experimental ones; the compiler finds them there.
#include <experimental/coroutine>
#endif
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>

namespace vesper {

#if __has_include(<coroutine>)
namespace coro = std;
#else
namespace coro = std::experimental;
#endif

class RoutineScheduler;

class Routine {
public:
    struct promise_type {
        double wakeAt = 0;                             ///< world time at which a wait ends
        bool waitFrame = false;                        ///< resume in the next frame's routine phase
        const std::function<bool()>* until = nullptr;  ///< resume once true
        RoutineScheduler* scheduler = nullptr;

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }

        // Coroutine frames come from a free list so starting routines every frame allocates
        // nothing once warm.
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size) noexcept;
    };
    /// Tops the free lists up to `count` frames of every size class up to `maxBytes`, so that a
    /// first play starts its routines without allocating (a world does so when it is made).
    static void reserveFrames(std::size_t count, std::size_t maxBytes);
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(h_); }
    /// Gives the coroutine to a scheduler.
    Handle release() {
        Handle h = h_;
        h_ = nullptr;
        return h;
    }

private:
    Handle h_;
};

/// Awaitable: wait `seconds` of game time.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
inline WaitSeconds wait(float seconds) {
    return {seconds};
}

/// Awaitable: resume in the next frame's routine phase.
struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().waitFrame = true; }
    void await_resume() const noexcept {}
};
inline WaitFrame nextFrame() {
    return {};
}

/// Awaitable: resume in the first routine phase in which `predicate` holds. The predicate must
/// outlive the wait (keep it in the coroutine's frame).
struct WaitUntil {
    const std::function<bool()>& predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().until = &predicate; }
    void await_resume() const noexcept {}
};
inline WaitUntil waitUntil(const std::function<bool()>& predicate) {
    return {predicate};
}

using RoutineId = uint32_t;

}  // namespace vesper
