#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace engine {

// The pause of a frame loop between two frames that ends early when the main thread is woken:
// a frame whose work is already waiting (posted work, a received server text) runs at once
// instead of after a whole frame's sleep. Owns its lock and wake flag; SleepUntil is called by
// the loop's thread, Wake from any thread.
class FrameSleep {
public:
    // Sleeps until `until`, or returns as soon as Wake was called since the last sleep ended.
    void SleepUntil(std::chrono::steady_clock::time_point until);
    // Ends the current sleep, or the next one before it starts. Any thread; quick.
    void Wake();

private:
    std::mutex mutex;
    std::condition_variable woken;
    bool wakePending = false;
};

}  // namespace engine
