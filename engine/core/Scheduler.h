#pragma once

#include "engine/core/Routine.h"
#include "engine/core/Subscription.h"
#include "engine/core/Time.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

// The main-thread scheduler: delayed calls, intervals, per-frame and per-fixed-step streams, the
// once-on-quit stream, timed routines and value observation. Every call returns a Subscription
// that cancels the task when it is destroyed; cancelling from inside the task's own callback is
// safe. Exceptions of a task are caught and logged; a throwing task ends. Owned by the Engine;
// main thread only (other threads use MainThread::Post).
class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Calls `work` once, `seconds` after now on the given clock (at the first frame at or after).
    Subscription After(double seconds, std::function<void()> work, Clock clock = Clock::Scaled);
    // Calls `work` every `period` seconds; the first call after `firstDelay` (default: one period).
    Subscription Interval(double period, std::function<void()> work, Clock clock = Clock::Scaled,
                          std::optional<double> firstDelay = std::nullopt);
    // Calls `work` once per frame, from the next frame on.
    Subscription EveryFrame(std::function<void()> work);
    // Calls `work` once per fixed step.
    Subscription EveryFixedStep(std::function<void()> work);
    // Calls `work` once when the application quits.
    Subscription OnQuit(std::function<void()> work);
    // Starts a routine: it runs to its first wait now, then on the frames its waits end.
    Subscription Start(Routine routine);

    // Calls `changed` with the value of `read` on the first frame and whenever it differs from the
    // last value seen (checked once per frame).
    template <typename T>
    Subscription ObserveChanges(std::function<T()> read, std::function<void(const T&)> changed) {
        auto last = std::make_shared<std::optional<T>>();
        return EveryFrame([read = std::move(read), changed = std::move(changed), last] {
            T value = read();
            if (*last && **last == value) return;
            *last = value;
            changed(value);
        });
    }

    // Runs the frame's timers, frame streams and routines (called by the engine once per frame).
    void RunFrame();
    // Runs the fixed-step streams (called by the engine once per fixed step).
    void RunFixedStep();
    // Runs and ends the once-on-quit stream (called by the engine when it quits).
    void RunQuit();
    // Cancels every task.
    void Clear();
    // Real seconds until the next timer or interval is due (0 when one is due, or while a
    // routine runs, since its waits end on frames; infinity when none waits). Frame streams do
    // not count: they run on whatever frames are made.
    double SecondsUntilDue() const;
    // Number of tasks neither finished nor cancelled.
    std::size_t ActiveCount() const;

private:
    enum class Kind { Timer, Interval, Frame, Fixed, Quit, Routine };
    struct Task {
        Kind kind;
        std::shared_ptr<TaskState> state = std::make_shared<TaskState>();
        std::function<void()> work;
        Clock clock = Clock::Scaled;
        double due = 0;
        double period = 0;
        long long startFrame = 0;
        engine::Routine routine;
    };

    Subscription Add(std::unique_ptr<Task> task);
    void RunKind(Kind kind);
    void Prune();
    static double ClockNow(Clock clock);

    std::vector<std::unique_ptr<Task>> tasks;
    std::vector<std::unique_ptr<Task>> added;
    int running = 0;
};

}  // namespace engine
