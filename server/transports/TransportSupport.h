#pragma once

#include "engine/core/MainThread.h"
#include "engine/core/Scheduler.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tessary::Server {

// Whether the application manager is registered (the WebSocket transports reconnect only then).
// Main thread.
bool ApplicationManagerRegistered();
// The handshake headers of a WebSocket attempt: "X-Auth" with the account's current token when
// the application manager holds an account with a token, otherwise none. Main thread.
std::vector<std::pair<std::string, std::string>> AuthHeaders();
// "wss://" + ip + "/ws".
std::string SocketUrl(const std::string& ip);
// The running engine's scheduler, or null without an engine.
engine::Scheduler* MainScheduler();

// Runs `work` on the main thread while `owner` still lives.
template <typename T>
void PostToMain(const std::weak_ptr<T>& owner, std::function<void(T&)> work) {
    engine::MainThread::Post([owner, work = std::move(work)] {
        if (auto self = owner.lock()) work(*self);
    });
}

// Runs `work` on the calling (I/O) thread while `owner` still lives; the reference taken for it
// is let go on the main thread, so a transport is never destroyed on its I/O thread.
template <typename T>
void RunOnIo(const std::weak_ptr<T>& owner, const std::function<void(T&)>& work) {
    auto self = owner.lock();
    if (!self) return;
    work(*self);
    engine::MainThread::Post([self = std::move(self)] {});
}

}  // namespace Tessary::Server
