/*
 * Each wake is a flag set under the mutex, so one sent before the wait begins still ends it.
 */
#include "engine/core/FrameSleep.h"

namespace engine {

void FrameSleep::SleepUntil(std::chrono::steady_clock::time_point until) {
    std::unique_lock lock(mutex);
    woken.wait_until(lock, until, [this] { return wakePending; });
    wakePending = false;
}

void FrameSleep::Wake() {
    {
        std::lock_guard lock(mutex);
        wakePending = true;
    }
    woken.notify_one();
}

}  // namespace engine
