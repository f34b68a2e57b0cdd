#pragma once
#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace engine {

class AsyncOperation;

// What a suspended coroutine waits for. The scheduler resumes it in the frame's coroutine step
// (or at the end of the frame for EndOfFrame).
struct CoroutineWait {
    enum class Kind { None, NextFrame, Seconds, EndOfFrame, Until };
    Kind kind = Kind::None;
    double resumeAt = 0.0;            // s of scaled time, for Seconds
    long long afterFrame = 0;         // NextFrame: resume in a frame later than this one
    std::function<bool()> condition;  // Until
};

// A C++20 coroutine run by the engine's scheduler. A component hands it to StartCoroutine;
// until then the object owns the coroutine frame.
class Coroutine {
public:
    struct promise_type {
        CoroutineWait wait;
        Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine() = default;
    explicit Coroutine(Handle h) : handle_(h) {}
    Coroutine(Coroutine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Coroutine& operator=(Coroutine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Coroutine() {
        if (handle_) handle_.destroy();
    }

    explicit operator bool() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

namespace detail {
long long CurrentFrame();
double CurrentScaledTime();
}  // namespace detail

// co_await NextFrame{}: resume in the next frame's coroutine step.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const {
        h.promise().wait = {CoroutineWait::Kind::NextFrame, 0.0, detail::CurrentFrame(), {}};
    }
    void await_resume() const noexcept {}
};

// co_await WaitForSeconds{s}: resume once s seconds of scaled time have passed.
struct WaitForSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const {
        h.promise().wait = {CoroutineWait::Kind::Seconds, detail::CurrentScaledTime() + seconds, 0, {}};
    }
    void await_resume() const noexcept {}
};

// co_await WaitForEndOfFrame{}: resume at the end of this frame, before deferred destroys.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const {
        h.promise().wait = {CoroutineWait::Kind::EndOfFrame, 0.0, 0, {}};
    }
    void await_resume() const noexcept {}
};

// co_await WaitUntil{cond}: resume in the first coroutine step where cond() holds.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Coroutine::Handle h) const {
        h.promise().wait = {CoroutineWait::Kind::Until, 0.0, 0, condition};
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
