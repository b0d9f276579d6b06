#pragma once

#include <functional>

namespace engine {

// The program's main thread and the queue of work posted to it from other threads.
// The engine drains the queue once per frame; posting is safe from any thread.
class MainThread {
public:
    // Makes the calling thread the main thread (the engine does this when it is created).
    static void Bind();
    static bool IsMainThread();

    // Queues `work` to run on the main thread at the next drain.
    static void Post(std::function<void()> work);

    // Runs the work queued so far (work posted while draining waits for the next drain).
    // Main thread only. Exceptions of a work item are caught and logged.
    static void Drain();

    // Drops every queued item (for a fresh process state in tests).
    static void Reset();
};

}  // namespace engine
