#pragma once

#include <memory>
#include <utility>

namespace engine {

// Shared state of one scheduled task: the scheduler and its handles agree through it.
struct TaskState {
    bool cancelled = false;
    bool finished = false;
};

// A non-owning handle to a scheduled task: cancels it on request, safe after the task ended.
class TaskHandle {
public:
    TaskHandle() = default;
    explicit TaskHandle(std::weak_ptr<TaskState> state) : state(std::move(state)) {}

    // Stops the task; safe from inside the task's own callback and after it finished.
    void Cancel() {
        if (auto s = state.lock()) s->cancelled = true;
        state.reset();
    }
    // True while the task is scheduled and neither cancelled nor finished.
    bool Active() const {
        auto s = state.lock();
        return s && !s->cancelled && !s->finished;
    }

private:
    std::weak_ptr<TaskState> state;
};

// Owns one scheduled task and cancels it when destroyed or reassigned (RAII). Move-only.
// Release() gives the task up so it runs to its end on its own.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(TaskHandle handle) : handle(std::move(handle)) {}
    Subscription(Subscription&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            handle.Cancel();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { handle.Cancel(); }

    void Cancel() { handle.Cancel(); }
    bool Active() const { return handle.Active(); }
    // A non-owning handle to the same task.
    TaskHandle Handle() const { return handle; }
    // Lets the task run on without this owner; returns a handle that can still cancel it.
    TaskHandle Release() { return std::exchange(handle, {}); }

private:
    TaskHandle handle;
};

}  // namespace engine
