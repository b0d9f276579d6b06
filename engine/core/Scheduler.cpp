/*
 * Runs callbacks and routines as tasks that share a state of cancelled and finished flags with
 * their handles. New tasks wait in a second list and join the main one when the next pass starts,
 * so a callback can schedule work without disturbing the list being walked. A pass runs the tasks
 * of one kind; ended tasks are erased only when no pass or routine step is still on the stack.
 */
#include "engine/core/Scheduler.h"

#include "engine/core/Dispatch.h"

#include <algorithm>
#include <limits>

namespace engine {

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() { Clear(); }

// Clock readings are sums of frame times; the small margin keeps a timer due at exactly one
// second from slipping a frame because of rounding.
double Scheduler::ClockNow(Clock clock) { return (clock == Clock::Scaled ? Time::Now() : Time::RealNow()) + 1e-9; }

Subscription Scheduler::Add(std::unique_ptr<Task> task) {
    TaskHandle handle(task->state);
    added.push_back(std::move(task));
    return Subscription(std::move(handle));
}

Subscription Scheduler::After(double seconds, std::function<void()> work, Clock clock) {
    auto task = std::make_unique<Task>();
    task->kind = Kind::Timer;
    task->work = std::move(work);
    task->clock = clock;
    // ClockNow adds the rounding margin, so it is taken off again here: at clock 2.0 a delay of 1
    // is due at 3.0, and a reading of 2.9999999999 already meets it.
    task->due = ClockNow(clock) - 1e-9 + seconds;
    return Add(std::move(task));
}

Subscription Scheduler::Interval(double period, std::function<void()> work, Clock clock,
                                 std::optional<double> firstDelay) {
    auto task = std::make_unique<Task>();
    task->kind = Kind::Interval;
    task->work = std::move(work);
    task->clock = clock;
    // A negative period counts as 0, which repeats the work in every interval pass once the first
    // call is due.
    task->period = period > 0 ? period : 0;
    task->due = ClockNow(clock) - 1e-9 + firstDelay.value_or(period);
    return Add(std::move(task));
}

Subscription Scheduler::EveryFrame(std::function<void()> work) {
    auto task = std::make_unique<Task>();
    task->kind = Kind::Frame;
    task->work = std::move(work);
    task->startFrame = Time::FrameCount();
    return Add(std::move(task));
}

Subscription Scheduler::EveryFixedStep(std::function<void()> work) {
    auto task = std::make_unique<Task>();
    task->kind = Kind::Fixed;
    task->work = std::move(work);
    return Add(std::move(task));
}

Subscription Scheduler::OnQuit(std::function<void()> work) {
    auto task = std::make_unique<Task>();
    task->kind = Kind::Quit;
    task->work = std::move(work);
    return Add(std::move(task));
}

Subscription Scheduler::Start(engine::Routine routine) {
    auto task = std::make_unique<Task>();
    task->kind = Kind::Routine;
    task->startFrame = Time::FrameCount();
    task->routine = std::move(routine);
    auto* raw = task.get();
    auto subscription = Add(std::move(task));
    bool more = false;
    // Raising the count keeps the task alive while it steps: a nested pass or Clear then erases
    // nothing, and raw stays valid when its owning pointer moves between the lists.
    ++running;
    Dispatch("routine", [&] { more = raw->routine.Step(); });
    --running;
    // A step that throws leaves more at false, so the routine ends then too.
    if (!more) raw->state->finished = true;
    return subscription;
}

void Scheduler::RunKind(Kind kind) {
    ++running;
    std::move(added.begin(), added.end(), std::back_inserter(tasks));
    added.clear();
    long long frame = Time::FrameCount();
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        Task& task = *tasks[i];
        if (task.kind != kind || task.state->cancelled || task.state->finished) continue;
        switch (kind) {
            case Kind::Timer:
                if (ClockNow(task.clock) < task.due) break;
                // Set before the call, so the work already sees its own timer as inactive.
                task.state->finished = true;
                Dispatch("timer", task.work);
                break;
            case Kind::Interval: {
                double now = ClockNow(task.clock);
                if (now < task.due) break;
                task.due += task.period;
                // Missed calls are dropped, not made up: with period 1 and due 3, a reading of 3.2
                // moves due to 4, but a reading of 5.5 moves it to 6.5.
                if (task.due <= now) task.due = now + task.period;
                if (!Dispatch("interval", task.work)) task.state->finished = true;
                break;
            }
            case Kind::Frame:
                if (frame <= task.startFrame) break;
                if (!Dispatch("every frame", task.work)) task.state->finished = true;
                break;
            case Kind::Fixed:
                if (!Dispatch("every fixed step", task.work)) task.state->finished = true;
                break;
            case Kind::Quit:
                task.state->finished = true;
                Dispatch("on quit", task.work);
                break;
            case Kind::Routine: {
                // Start already took the first step in that frame.
                if (frame <= task.startFrame) break;
                bool more = false;
                Dispatch("routine", [&] { more = task.routine.Step(); });
                if (!more) task.state->finished = true;
                break;
            }
        }
    }
    --running;
    Prune();
}

// Each pass takes in newly added tasks, so an interval with first delay 0 made by a timer runs in
// the same frame, while a timer made by an interval waits for the next one.
void Scheduler::RunFrame() {
    RunKind(Kind::Timer);
    RunKind(Kind::Interval);
    RunKind(Kind::Frame);
    RunKind(Kind::Routine);
}

void Scheduler::RunFixedStep() { RunKind(Kind::Fixed); }

void Scheduler::RunQuit() { RunKind(Kind::Quit); }

void Scheduler::Prune() {
    if (running > 0) return;
    std::erase_if(tasks, [](const std::unique_ptr<Task>& t) { return t->state->cancelled || t->state->finished; });
}

void Scheduler::Clear() {
    // The flags make handles read inactive at once, even when a running pass leaves the erasing to
    // a later Prune.
    for (auto& t : tasks) t->state->cancelled = true;
    for (auto& t : added) t->state->cancelled = true;
    if (running == 0) {
        // Destroying tasks may destroy subscriptions they captured; move them out first.
        auto old = std::move(tasks);
        auto oldAdded = std::move(added);
        tasks.clear();
        added.clear();
    }
}

double Scheduler::SecondsUntilDue() const {
    double best = std::numeric_limits<double>::infinity();
    auto consider = [&](const Task& t) {
        if (t.state->cancelled || t.state->finished) return;
        switch (t.kind) {
            case Kind::Routine: best = 0; break;
            case Kind::Timer:
            case Kind::Interval: {
                double left = t.due - ClockNow(t.clock);
                // One scaled second at time scale 0.5 is two real seconds; at scale 0 the task
                // cannot come due, so best stays as it was.
                if (t.clock == Clock::Scaled) left = Time::TimeScale() > 0 ? left / Time::TimeScale() : best;
                best = std::min(best, left);
                break;
            }
            default: break;
        }
    };
    for (const auto& t : tasks) consider(*t);
    for (const auto& t : added) consider(*t);
    return std::max(0.0, best);
}

std::size_t Scheduler::ActiveCount() const {
    std::size_t n = 0;
    for (const auto& t : tasks) n += !t->state->cancelled && !t->state->finished;
    for (const auto& t : added) n += !t->state->cancelled && !t->state->finished;
    return n;
}

}  // namespace engine

