#pragma once

#include "platform/net/HttpClient.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>

#include <cstddef>
#include <optional>
#include <string>

namespace platform {

// One HTTP/1.1 exchange over a connection of its own: the name look-up, TCP, TLS for https (the
// trust of TlsTrust, TLS 1.2 or later, the host name checked), one request and its reply. A
// redirect is a reply like any other. It runs on the thread that calls Run, in an I/O context of
// its own: a blocking call takes no other thread, and a worker's transfer shares nothing with
// the network thread of the game's connections. Owns the context and, while Run lasts, the
// connection. Run is called once; Stop may come from any thread.
class HttpTransfer {
public:
    // A larger reply is an error rather than memory without bound; what the game downloads (the
    // texts table at most) is a small part of it.
    static constexpr std::size_t MAX_BODY_BYTES = 16 * 1024 * 1024;
    // A reply's status line and header fields together.
    static constexpr std::size_t MAX_HEAD_BYTES = 64 * 1024;

    struct Request {
        bool post = false;    // POST with `body`; otherwise GET
        std::string url;      // http:// or https://
        std::string body;
        HttpHeaders headers;  // added to (or replacing) the client's own
    };

    HttpTransfer(Request request, HttpSettings limits);
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    // Performs the exchange within the limits: the reply, or why there is none.
    HttpResponse Run();
    // Ends the exchange at once, before it started or while it runs; Run then returns an error.
    // Any thread.
    void Stop();

private:
    Request request;
    HttpSettings limits;
    boost::asio::io_context context{1};
    // Keeps run_one waiting between the steps; only Stop ends it early.
    std::optional<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> busy;
};

}  // namespace platform
