#include "platform/net/NetIo.h"

#include "engine/Log.h"

#include <exception>
#include <mutex>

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
    // Deleting from a handler would destroy the context under its own run(): hand the last
    // release on the I/O thread to a short-lived thread that can join it.
    std::shared_ptr<NetIo> created(new NetIo(), [](NetIo* io) {
        if (io->OnIoThread())
            std::thread([io] { delete io; }).detach();
        else
            delete io;
    });
    Instance() = created;
    return created;
}

NetIo::NetIo()
    : guard(std::make_unique<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>>(
          context.get_executor())) {
    thread = std::thread([this] {
        // A handler that throws must not end the thread that every connection shares.
        for (;;) {
            try {
                context.run();
                return;
            } catch (const std::exception& e) {
                engine::Log::Error(std::string("Network thread: ") + e.what());
            }
        }
    });
}

NetIo::~NetIo() {
    guard.reset();
    context.stop();
    if (thread.joinable()) thread.join();
}

}  // namespace platform
