/*
 * Hands work from other threads to one thread through a mutex-guarded queue. Post appends an item
 * and calls the wake hook; Drain takes the whole queue and runs it through Dispatch. The state is
 * one function-local static, built on first use.
 */
#include "engine/core/MainThread.h"

#include "engine/core/Dispatch.h"

#include <deque>
#include <mutex>
#include <thread>

namespace engine {
namespace {

struct State {
    std::mutex mutex;
    std::deque<std::function<void()>> queue;
    // Until Bind runs, the main thread is whichever thread first touched the state.
    std::thread::id mainId = std::this_thread::get_id();
    std::function<void()> wake;
};

State& GetState() {
    static State state;
    return state;
}

}  // namespace

void MainThread::Bind() {
    std::lock_guard lock(GetState().mutex);
    GetState().mainId = std::this_thread::get_id();
}

bool MainThread::IsMainThread() {
    std::lock_guard lock(GetState().mutex);
    return GetState().mainId == std::this_thread::get_id();
}

void MainThread::Post(std::function<void()> work) {
    std::lock_guard lock(GetState().mutex);
    GetState().queue.push_back(std::move(work));
    if (GetState().wake) GetState().wake();
}

bool MainThread::HasWork() {
    std::lock_guard lock(GetState().mutex);
    return !GetState().queue.empty();
}

void MainThread::Wake() {
    std::lock_guard lock(GetState().mutex);
    if (GetState().wake) GetState().wake();
}

void MainThread::SetWakeHook(std::function<void()> wake) {
    std::lock_guard lock(GetState().mutex);
    GetState().wake = std::move(wake);
}

void MainThread::Drain() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(GetState().mutex);
        // Swapped out so items run unlocked; the mutex is not recursive, so an item calling Post
        // would otherwise deadlock.
        batch.swap(GetState().queue);
    }
    for (auto& work : batch) Dispatch("main-thread post", work);
}

void MainThread::Reset() {
    // Declared before the lock, so the dropped items are destroyed after it is released.
    std::deque<std::function<void()>> dropped;
    std::lock_guard lock(GetState().mutex);
    dropped.swap(GetState().queue);
}

}  // namespace engine
