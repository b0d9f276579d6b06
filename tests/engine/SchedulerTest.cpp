/*
 * Checks the timing, cancellation and error handling of scheduled callbacks and routines, then the
 * dispatch depth after an exception. The tests register work, step frames through the Runner and
 * compare counters or traces. The returned subscription owns the work: dropping it cancels the
 * task unless Release is called, which is why tests keep it in a variable. Callbacks capture
 * locals by reference, so those locals must outlive the subscription.
 */
#include "tests/support/EngineFixture.h"

#include "engine/core/Dispatch.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace {

using testsupport::EngineFixture;
using SchedulerTest = EngineFixture;

struct TimerCase {
    const char* name;
    double delay;
    engine::Clock clock;
    double timeScale;
    // -1 means that the callback must not run at all during the test.
    int framesUntilCall;  // at 60 frames a second
};

class TimerTable : public EngineFixture, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerTable, FiresOnTheFirstFrameAtOrAfterItsDueTime) {
    const auto& c = GetParam();
    engine::Time::SetTimeScale(c.timeScale);
    int frameOfCall = -1;
    // The absolute frame count is compared, so the expected numbers rely on no frame having run
    // before the test body. At half speed a frame adds 0.5 / 60 scaled seconds, so a delay of 1 s
    // takes 120 frames.
    auto sub = Scheduler().After(c.delay, [&] { frameOfCall = static_cast<int>(engine::Time::FrameCount()); }, c.clock);
    // Must exceed the largest expected frame, 120, or a late timer would look like one that never
    // fires.
    Runner().RunFrames(200);
    EXPECT_EQ(frameOfCall, c.framesUntilCall) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Clocks, TimerTable,
    ::testing::Values(TimerCase{"zero delay runs next frame", 0.0, engine::Clock::Scaled, 1.0, 1},
                      TimerCase{"one second scaled", 1.0, engine::Clock::Scaled, 1.0, 60},
                      TimerCase{"half speed doubles scaled delay", 1.0, engine::Clock::Scaled, 0.5, 120},
                      TimerCase{"real clock ignores time scale", 1.0, engine::Clock::Real, 0.5, 60},
                      TimerCase{"paused game time never fires scaled", 0.5, engine::Clock::Scaled, 0.0, -1}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "one second
        // scaled" becomes "one_second_scaled". Two cases must not end up with the same name.
        std::string n = info.param.name;
        for (auto& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(SchedulerTest, DroppingTheSubscriptionCancelsAndCancelInsideOwnCallbackIsSafe) {
    int dropped = 0, selfCancelled = 0;
    { auto sub = Scheduler().After(0, [&] { ++dropped; }); }
    // Declared before the assignment so that the callback can capture it and cancel the very task
    // that is running.
    engine::Subscription self;
    self = Scheduler().Interval(1.0 / 60.0, [&] {
        ++selfCancelled;
        self.Cancel();
    });
    Runner().RunFrames(10);
    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(selfCancelled, 1);
    EXPECT_EQ(Scheduler().ActiveCount(), 0u);
}

TEST_F(SchedulerTest, IntervalKeepsItsPeriodAndReleaseLetsATaskRunOn) {
    int ticks = 0, released = 0;
    auto interval = Scheduler().Interval(0.5, [&] { ++ticks; });
    // Without Release the temporary subscription would end with this statement and cancel the
    // task.
    Scheduler().After(0.1, [&] { ++released; }).Release();
    // Ticks fall at 0.5, 1.0, 1.5 and 2.0 s; the extra 0.01 s keeps the fourth from landing on the
    // very end of the run.
    Runner().RunSeconds(2.01);
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(released, 1);
}

TEST_F(SchedulerTest, EveryFrameStartsNextFrameAndObserveReportsOnlyChanges) {
    int frames = 0;
    auto everyFrame = Scheduler().EveryFrame([&] { ++frames; });
    int value = 1;
    std::vector<int> seen;
    // The first value seen is reported as well, so the trace begins with 1 and later holds one
    // entry per change, not one per frame.
    auto observe = Scheduler().ObserveChanges<int>([&] { return value; }, [&](const int& v) { seen.push_back(v); });
    Runner().RunFrames(2);
    value = 2;
    Runner().RunFrames(2);
    value = 1;
    Runner().Step();
    EXPECT_EQ(frames, 5);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 1}));
}

// The exception must not escape the step. It is logged once and ends the task, so the two later
// frames don't call it again.
TEST_F(SchedulerTest, ThrowingTaskIsLoggedAsExceptionAndEnds) {
    int calls = 0;
    auto sub = Scheduler().EveryFrame([&] {
        ++calls;
        throw std::runtime_error("boom");
    });
    Runner().RunFrames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Exception, "boom"), 1);
}

TEST_F(SchedulerTest, OnQuitRunsOnceWhenTheEngineQuits) {
    int quits = 0;
    auto sub = Scheduler().OnQuit([&] { ++quits; });
    Engine().Quit();
    Engine().Quit();
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(Engine().QuitRequested());
}

TEST_F(SchedulerTest, PostFromAnotherThreadRunsOnTheMainThreadNextFrame) {
    bool ranOnMain = false;
    std::thread worker([&] { engine::MainThread::Post([&] { ranOnMain = engine::MainThread::IsMainThread(); }); });
    // Joining first ensures that the post has been made and that the worker is finished before the
    // flag is read.
    worker.join();
    EXPECT_FALSE(ranOnMain);
    Runner().Step();
    EXPECT_TRUE(ranOnMain);
}

// The routine keeps a reference to the vector across its waits, so the caller's vector must live
// until the routine ends or is cancelled.
engine::Routine Counting(std::vector<std::string>& trace) {
    trace.push_back("start");
    co_await engine::NextFrame{};
    trace.push_back("frame");
    co_await engine::WaitForSeconds(1.0);
    trace.push_back("second");
}

engine::Routine Outer(std::vector<std::string>& trace) {
    trace.push_back("outer");
    // The inner routine starts at once, within the same call, and this one continues when the
    // inner one has finished.
    co_await Counting(trace);
    trace.push_back("outer done");
}

TEST_F(SchedulerTest, RoutineRunsToItsFirstWaitAtOnceAndResumesWhenWaitsEnd) {
    std::vector<std::string> trace;
    auto sub = Scheduler().Start(Outer(trace));
    EXPECT_EQ(trace, (std::vector<std::string>{"outer", "start"}));
    Runner().Step();
    EXPECT_EQ(trace.back(), "frame");
    // 0.9 s is short of the one-second wait; the next 0.2 s passes it, and the inner and outer
    // routines both finish in that run.
    Runner().RunSeconds(0.9);
    EXPECT_EQ(trace.back(), "frame");
    Runner().RunSeconds(0.2);
    EXPECT_EQ(trace, (std::vector<std::string>{"outer", "start", "frame", "second", "outer done"}));
    EXPECT_FALSE(sub.Active());
}

engine::Routine Throwing() {
    // Waiting first moves the exception into a later frame, so it is raised on resumption and not
    // inside Start.
    co_await engine::NextFrame{};
    throw std::runtime_error("routine failed");
}

TEST_F(SchedulerTest, RoutineThatThrowsIsLoggedAndCancelledRoutineNeverResumes) {
    auto failing = Scheduler().Start(Throwing());
    std::vector<std::string> trace;
    auto cancelled = Scheduler().Start(Counting(trace));
    // "start" was already recorded during Start; cancelling only prevents what follows the first
    // wait.
    cancelled.Cancel();
    Runner().RunFrames(3);
    EXPECT_EQ(log.Count(engine::LogLevel::Exception, "routine failed"), 1);
    EXPECT_EQ(trace, (std::vector<std::string>{"start"}));
}

}  // namespace

namespace {

TEST_F(SchedulerTest, TheTimeUntilDueCountsTimersAndRoutinesButNotFrameStreams) {
    EXPECT_TRUE(std::isinf(Scheduler().SecondsUntilDue())) << "nothing waits";
    auto frames = Scheduler().EveryFrame([] {});
    Runner().RunFrames(1);
    EXPECT_TRUE(std::isinf(Scheduler().SecondsUntilDue())) << "a frame stream runs on whatever frames come";
    auto later = Scheduler().After(2.0, [] {}, engine::Clock::Real);
    auto sooner = Scheduler().After(0.5, [] {});
    EXPECT_NEAR(Scheduler().SecondsUntilDue(), 0.5, 1e-6);
    // The result is in real seconds: 0.5 scaled seconds at half speed take 1.0, still sooner than
    // the real-clock timer at 2.0.
    engine::Time::SetTimeScale(0.5);
    EXPECT_NEAR(Scheduler().SecondsUntilDue(), 1.0, 1e-6) << "half speed: the scaled timer is a real second away";
    engine::Time::SetTimeScale(1.0);
    sooner.Cancel();
    EXPECT_NEAR(Scheduler().SecondsUntilDue(), 2.0, 1e-6);
    // The lambda must not capture anything: its closure is a temporary that ends with this
    // statement while the routine is still suspended.
    auto routine = Scheduler().Start([]() -> engine::Routine { co_await engine::WaitForSeconds(5.0); }());
    EXPECT_EQ(Scheduler().SecondsUntilDue(), 0.0) << "a routine's waits end on frames";
}

// Both the work and the log listener throw a runtime_error, and the check accepts either one. What
// matters is that the depth is back at 0 after Dispatch is left by an exception.
TEST(DispatchDepth, ReturnsToZeroWhenALogListenerThrows) {
    testsupport::LogCapture quiet;
    engine::ScopedConnection throwing = engine::Log::MessageLogged().Add([](engine::LogLevel, const std::string&) {
        throw std::runtime_error("listener failed");
    });
    EXPECT_THROW(engine::Dispatch("work", [] { throw std::runtime_error("work failed"); }), std::runtime_error);
    EXPECT_EQ(engine::DispatchDepth(), 0);
}

}  // namespace
