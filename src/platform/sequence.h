#pragma once
// Timed sequences: coroutines that wait spans of game time or single frames, owned by the world.

#include <cstdint>
#include <exception>
#include <utility>
#include "platform/coroutine.h"

namespace hw {

/// What a running sequence needs from the world; implemented by the World.
class SequenceHost {
public:
    /// Resumes sequence `id` after `seconds` of game time (in the frame's scheduled-call step).
    virtual void resume_after(std::uint32_t id, float seconds) = 0;
    /// Resumes sequence `id` in the next frame's scheduled-call step.
    virtual void resume_next_frame(std::uint32_t id) = 0;

protected:
    ~SequenceHost() = default;
};

/// A timed sequence: return it from a script member written as a coroutine and hand it to
/// Script::start_sequence. Move-only. A sequence never started is destroyed with this value; a
/// started one belongs to the world and ends with its object, its deactivation or its scene.
class Sequence {
public:
    /// Coroutine promise; the world fills in `host` and `id` when the sequence starts.
    struct promise_type {
        SequenceHost* host = nullptr;
        std::uint32_t id = 0;
        std::exception_ptr error;

        Sequence get_return_object() {
            return Sequence(co::coroutine_handle<promise_type>::from_promise(*this));
        }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Sequence() = default;
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { reset(); }

    /// Gives up ownership of the coroutine frame (the world takes it over).
    Handle release() { return std::exchange(handle_, {}); }
    /// True while this value owns a coroutine frame.
    bool valid() const { return static_cast<bool>(handle_); }

private:
    explicit Sequence(Handle handle) : handle_(handle) {}
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

/// Awaitable returned by wait_seconds.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle handle) const {
        handle.promise().host->resume_after(handle.promise().id, seconds);
    }
    void await_resume() const noexcept {}
};

/// Awaitable returned by next_frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle handle) const {
        handle.promise().host->resume_next_frame(handle.promise().id);
    }
    void await_resume() const noexcept {}
};

/// `co_await wait_seconds(s)`: resumes after `s` seconds of game time (stands still at time
/// scale 0). A negative or NaN span is logged and waits as 0.
inline WaitSeconds wait_seconds(float seconds) {
    return WaitSeconds{seconds};
}
/// `co_await next_frame()`: resumes in the next frame's scheduled-call step.
inline NextFrame next_frame() {
    return NextFrame{};
}

}  // namespace hw
