#pragma once

#include <boost/asio/io_context.hpp>

#include <memory>
#include <thread>

namespace platform {

// The one I/O thread that every network connection of the process runs on. It lives while
// somebody holds it: each connection keeps a shared handle (its sockets belong to the context),
// and the last one to let go stops and joins the thread; when that happens on the I/O thread
// itself, a short-lived thread does the joining.
class NetIo {
public:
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
    std::unique_ptr<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> guard;
    std::thread thread;
};

}  // namespace platform
