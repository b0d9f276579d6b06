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

    // Whether work is queued.
    static bool HasWork();
    // Wakes the main thread if it sleeps between frames, from any thread: for news that other
    // threads leave where the main thread reads it each frame (posting wakes it by itself).
    static void Wake();
    // Sets what waking does (the frame loop's way to end its sleep early); empty: nothing.
    // The hook runs under the queue's lock and must be quick and thread-safe.
    static void SetWakeHook(std::function<void()> wake);

    // Runs the work queued so far (work posted while draining waits for the next drain).
    // Main thread only. Exceptions of a work item are caught and logged.
    static void Drain();

    // Drops every queued item (for a fresh process state in tests).
    static void Reset();
};

}  // namespace engine
