#include "platform/net/NetIo.h"

#include "engine/core/Log.h"

#include <exception>

namespace platform {
namespace {

std::mutex& InstanceMutex() {
    static std::mutex mutex;
    return mutex;
}

std::weak_ptr<NetIo>& Instance() {
    static std::weak_ptr<NetIo> instance;
    return instance;
}

}  // namespace

std::shared_ptr<NetIo> NetIo::Acquire() {
    std::lock_guard lock(InstanceMutex());
    if (auto existing = Instance().lock()) return existing;
    // Deleting from a handler would destroy the context under its own run(): hand a last
    // release on the I/O thread to a short-lived thread that can join it. Owners live on the
    // main thread, so this is the exception.
    std::shared_ptr<NetIo> created(new NetIo(), [](NetIo* io) {
        if (io->OnIoThread())
            std::thread([io] { delete io; }).detach();
        else
            delete io;
    });
    Instance() = created;
    return created;
}

NetIo::NetIo() : guard(context.get_executor()) {
    thread = std::thread([this] {
        // A handler that throws must not end the thread that every connection shares.
        for (;;) {
            try {
                context.run();
                break;
            } catch (const std::exception& e) {
                engine::Log::Error(std::string("Network thread: ") + e.what());
            }
        }
        {
            std::lock_guard lock(mutex);
            finished = true;
        }
        done.notify_all();
    });
}

NetIo::~NetIo() {
    guard.reset();
    {
        std::unique_lock lock(mutex);
        done.wait_for(lock, GRACE, [this] { return finished; });
    }
    context.stop();
    if (thread.joinable()) thread.join();
}

}  // namespace platform
