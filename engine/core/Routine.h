#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

// Something a routine waits on; the scheduler polls it once per frame.
class WaitInstruction {
public:
    virtual ~WaitInstruction() = default;
    // Called when the routine starts waiting on it.
    virtual void Begin() {}
    // True while the routine must keep waiting.
    virtual bool KeepWaiting() = 0;
};

// Waits the given seconds of scaled game time.
class WaitForSeconds : public WaitInstruction {
public:
    explicit WaitForSeconds(double seconds) : seconds(seconds) {}
    void Begin() override;
    bool KeepWaiting() override;

private:
    double seconds;
    double due = 0;
};

// Waits the given seconds of real time, whatever the time scale.
class WaitForSecondsRealtime : public WaitInstruction {
public:
    explicit WaitForSecondsRealtime(double seconds) : seconds(seconds) {}
    void Begin() override;
    bool KeepWaiting() override;

private:
    double seconds;
    double due = 0;
};

// Waits until the next frame.
class NextFrame : public WaitInstruction {
public:
    void Begin() override;
    bool KeepWaiting() override;

private:
    long long startFrame = 0;
};

// Waits until the predicate holds (checked once per frame).
class WaitUntil : public WaitInstruction {
public:
    explicit WaitUntil(std::function<bool()> predicate) : predicate(std::move(predicate)) {}
    bool KeepWaiting() override { return !predicate(); }

private:
    std::function<bool()> predicate;
};

// Waits while the predicate holds (checked once per frame).
class WaitWhile : public WaitInstruction {
public:
    explicit WaitWhile(std::function<bool()> predicate) : predicate(std::move(predicate)) {}
    bool KeepWaiting() override { return predicate(); }

private:
    std::function<bool()> predicate;
};

// A timed routine: a coroutine that `co_await`s wait instructions (or other routines). Made
// suspended; the scheduler starts it, which runs it to its first wait at once, then resumes it on
// the frame its wait ends. Move-only; destroying it ends the routine where it stands.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        std::shared_ptr<WaitInstruction> wait;
        std::unique_ptr<Routine> inner;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        struct WaitAwaiter {
            promise_type* promise;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };

        template <typename W>
            requires std::is_base_of_v<WaitInstruction, W>
        WaitAwaiter await_transform(W instruction) {
            return await_transform(std::shared_ptr<WaitInstruction>(std::make_shared<W>(std::move(instruction))));
        }
        WaitAwaiter await_transform(std::shared_ptr<WaitInstruction> instruction) {
            wait = std::move(instruction);
            if (wait) wait->Begin();
            return WaitAwaiter{this};
        }
        // Awaiting another routine runs it to its first wait now and resumes when it ends.
        WaitAwaiter await_transform(Routine routine);
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Destroy();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    ~Routine() { Destroy(); }

    // Advances the routine when its current wait is over; rethrows what the routine threw.
    // Returns true while the routine has more to run.
    bool Step();
    bool Done() const { return !handle || handle.done(); }
    bool Valid() const { return static_cast<bool>(handle); }

private:
    explicit Routine(Handle h) : handle(h) {}
    void Destroy() {
        if (handle) handle.destroy();
        handle = {};
    }
    Handle handle;
};

}  // namespace engine
