#include "engine/core/Routine.h"

#include "engine/core/Time.h"

namespace engine {

void WaitForSeconds::Begin() { due = Time::Now() + seconds; }
bool WaitForSeconds::KeepWaiting() { return Time::Now() + 1e-9 < due; }

void WaitForSecondsRealtime::Begin() { due = Time::RealNow() + seconds; }
bool WaitForSecondsRealtime::KeepWaiting() { return Time::RealNow() + 1e-9 < due; }

void NextFrame::Begin() { startFrame = Time::FrameCount(); }
bool NextFrame::KeepWaiting() { return Time::FrameCount() <= startFrame; }

namespace {

// Keeps an inner routine running until it ends.
class InnerRoutineWait : public WaitInstruction {
public:
    explicit InnerRoutineWait(Routine* inner) : inner(inner) {}
    bool KeepWaiting() override { return inner->Step(); }

private:
    Routine* inner;
};

}  // namespace

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(Routine routine) {
    inner = std::make_unique<Routine>(std::move(routine));
    // The first step runs the inner routine to its first wait at once.
    if (inner->Step()) {
        wait = std::make_shared<InnerRoutineWait>(inner.get());
    } else {
        wait.reset();
    }
    return WaitAwaiter{this};
}

bool Routine::Step() {
    if (Done()) return false;
    auto& promise = handle.promise();
    if (promise.wait && promise.wait->KeepWaiting()) return true;
    promise.wait.reset();
    // A routine that awaited a routine which ended at once continues without a frame's pause.
    do {
        promise.inner.reset();
        handle.resume();
        if (promise.error) {
            auto error = std::exchange(promise.error, nullptr);
            Destroy();
            std::rethrow_exception(error);
        }
    } while (!handle.done() && !promise.wait);
    return !handle.done();
}

}  // namespace engine
