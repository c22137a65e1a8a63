#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace eng {

using RoutineId = std::uint64_t;

// A stepped routine: a coroutine that waits and is resumed by the scene.
//   Routine blink() { for (;;) { co_await WaitSeconds(2); ... } }
class Routine {
  public:
    enum class Wait { None, Frame, Seconds, RealSeconds, PhysicsStep, Until };

    struct promise_type {
        Wait wait = Wait::None;
        double until = 0;
        long afterFrame = 0;
        std::uint64_t afterStep = 0;
        std::function<bool()> condition;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle release() { return std::exchange(handle_, {}); }

  private:
    Handle handle_;
};

namespace detail {
// Fills in the wait of the suspending routine from the scene's clocks.
void setWait(Routine::promise_type& p, Routine::Wait wait, double seconds);
}  // namespace detail

template <Routine::Wait W>
struct WaitFor {
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::setWait(h.promise(), W, seconds); }
    void await_resume() const noexcept {}
};

// Waits the given seconds of scaled game time (never ends while time is stopped).
inline WaitFor<Routine::Wait::Seconds> WaitSeconds(double s) {
    return {s};
}
// Waits the given seconds of real (unscaled) time.
inline WaitFor<Routine::Wait::RealSeconds> WaitRealSeconds(double s) {
    return {s};
}
// Resumes in the next frame.
inline WaitFor<Routine::Wait::Frame> NextFrame() {
    return {};
}
// Resumes after the next physics step.
inline WaitFor<Routine::Wait::PhysicsStep> NextPhysicsStep() {
    return {};
}

struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) const {
        detail::setWait(h.promise(), Routine::Wait::Until, 0);
        h.promise().condition = condition;
    }
    void await_resume() const noexcept {}
};

}  // namespace eng
