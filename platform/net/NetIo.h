#pragma once

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace platform {

// The one I/O thread that every network connection of the process runs on. It lives while an
// owner of connections (a transport) holds it; connections themselves only borrow its context,
// so the owner keeps it longer than its connections. When the last holder lets go, the work
// still under way (closing handshakes) gets a short grace, then the thread is stopped and joined
// and what is left pending is dropped with the context.
class NetIo {
public:
    // How long the last release waits for closing connections to finish.
    static constexpr std::chrono::milliseconds GRACE{500};

    // The running I/O service, started on first use.
    static std::shared_ptr<NetIo> Acquire();

    ~NetIo();
    NetIo(const NetIo&) = delete;
    NetIo& operator=(const NetIo&) = delete;

    boost::asio::io_context& Context() { return context; }
    // True on the I/O thread itself.
    bool OnIoThread() const { return std::this_thread::get_id() == thread.get_id(); }

private:
    NetIo();

    boost::asio::io_context context;
    std::optional<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> guard;
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::thread thread;
};

}  // namespace platform
