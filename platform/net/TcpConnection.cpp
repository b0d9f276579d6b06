/*
 * Drives a TCP socket as a chain of asynchronous steps on one strand: resolve, connect, then a
 * read loop beside a write queue. The public calls post their work to that strand, so the socket,
 * the queue and the flags need no lock; the state and the abandoned flag are atomic because other
 * threads touch them directly. Each pending handler holds a shared pointer, which keeps the
 * buffers alive until it has run. An open connection that fails goes through End, a requested
 * close through FinishClose.
 */
#include "platform/net/TcpConnection.h"

#include "platform/net/NetIo.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/write.hpp>

#include <array>
#include <chrono>
#include <deque>
#include <mutex>

namespace platform {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {
// One bound for the name lookup and the connect together: the timer is armed once, before the
// lookup.
constexpr auto CONNECT_TIMEOUT = std::chrono::seconds(15);
}

struct TcpConnection::Impl {
    Impl(NetIo& io, Callbacks callbacks)
        : strand(asio::make_strand(io.Context())),
          resolver(strand),
          socket(strand),
          timer(strand),
          callbacks(std::move(callbacks)) {}

    // Declared before the resolver, socket and timer, which are constructed from it; members are
    // initialised in declaration order.
    asio::strand<asio::io_context::executor_type> strand;
    tcp::resolver resolver;
    tcp::socket socket;
    asio::steady_timer timer;
    std::atomic<bool> abandoned{false};
    Callbacks callbacks;
    std::array<char, READ_SIZE> buffer{};
    // The front string is the one being written, so a queue that is not empty means a write is
    // under way.
    std::deque<std::string> outgoing;
    bool closeRequested = false;
    // Closing an open connection: the writes queued before the Close go on, then our end is
    // shut for sending and the peer's end awaited, all within FLUSH_TIMEOUT. Closing the socket
    // while unread bytes wait would reset the connection and throw away what is still unsent.
    bool closing = false;

    // Callbacks run on the strand only, so checking the flag first is enough.
    template <typename F>
    void Call(F&& f) {
        if (!abandoned) f(callbacks);
    }
};

std::shared_ptr<TcpConnection> TcpConnection::Create(NetIo& io, Callbacks callbacks) {
    return std::shared_ptr<TcpConnection>(new TcpConnection(io, std::move(callbacks)));
}

TcpConnection::TcpConnection(NetIo& io, Callbacks callbacks) : impl(std::make_unique<Impl>(io, std::move(callbacks))) {}
TcpConnection::~TcpConnection() = default;

void TcpConnection::Abandon() { impl->abandoned = true; }

void TcpConnection::Connect(const std::string& host, const std::string& port) {
    State expected = State::Idle;
    // Only the move out of Idle gets through, so a second Connect, even from another thread at the
    // same moment, returns without a callback.
    if (!state.compare_exchange_strong(expected, State::Connecting)) return;
    auto self = shared_from_this();
    auto fail = [self](const std::string& error) {
        Impl& d = *self->impl;
        d.timer.cancel();
        boost::system::error_code ignored;
        d.socket.close(ignored);
        self->state = State::Closed;
        d.Call([&](Callbacks& c) {
            if (c.ConnectFailed) c.ConnectFailed(error);
        });
    };
    asio::post(impl->strand, [self, fail, host, port] {
        Impl& d = *self->impl;
        if (d.closeRequested) return fail("Connection closed before it opened");
        d.timer.expires_after(CONNECT_TIMEOUT);
        d.timer.async_wait([self](boost::system::error_code ec) {
            if (ec) return;
            Impl& d = *self->impl;
            // Only ends the pending step: its handler then gets an error and calls fail, so
            // ConnectFailed is reported from one place.
            d.resolver.cancel();
            boost::system::error_code ignored;
            d.socket.close(ignored);
        });
        d.resolver.async_resolve(host, port, [self, fail](boost::system::error_code ec,
                                                          tcp::resolver::results_type results) {
            Impl& d = *self->impl;
            if (ec) return fail(ec.message());
            // A lookup that had already completed when Close cancelled the resolver arrives here
            // without an error; the flag catches it.
            if (d.closeRequested) return fail("Connection closed before it opened");
            asio::async_connect(d.socket, results, [self, fail](boost::system::error_code ec, const tcp::endpoint&) {
                Impl& d = *self->impl;
                if (ec) return fail(ec.message());
                if (d.closeRequested) return fail("Connection closed before it opened");
                d.timer.cancel();
                boost::system::error_code ignored;
                d.socket.set_option(tcp::no_delay(true), ignored);
                d.socket.set_option(asio::socket_base::receive_buffer_size(BUFFER_SIZE), ignored);
                d.socket.set_option(asio::socket_base::send_buffer_size(BUFFER_SIZE), ignored);
                self->state = State::Open;
                d.Call([](Callbacks& c) {
                    if (c.Connected) c.Connected();
                });
                // Started after the callback, so Data cannot come before Connected.
                self->ReadNext();
            });
        });
    });
}

void TcpConnection::ReadNext() {
    auto self = shared_from_this();
    Impl& d = *impl;
    // One read is outstanding at a time and all of them share the buffer. The view handed to Data
    // is overwritten by the next read, so a receiver that needs the bytes later has to copy them.
    d.socket.async_read_some(asio::buffer(d.buffer), [self](boost::system::error_code ec, std::size_t n) {
        Impl& d = *self->impl;
        if (d.closing) {
            // What arrives now is no longer delivered; the peer's end (or an error) ends the close.
            if (ec) return self->FinishClose();
            return self->ReadNext();
        }
        // A read cut off by End or FinishClose completes here and must stay silent.
        if (self->state != State::Open) return;
        if (ec) return self->End(ec == asio::error::eof ? "The server closed the connection" : ec.message());
        std::string_view bytes(d.buffer.data(), n);
        d.Call([&](Callbacks& c) {
            if (c.Data) c.Data(bytes);
        });
        self->ReadNext();
    });
}

void TcpConnection::End(const std::string& reason) {
    Impl& d = *impl;
    // Set before the socket closes: the handlers this aborts find Closed and return, which keeps
    // Ended to a single call.
    state = State::Closed;
    d.outgoing.clear();
    boost::system::error_code ignored;
    d.socket.close(ignored);
    d.Call([&](Callbacks& c) {
        if (c.Ended) c.Ended(reason);
    });
}

void TcpConnection::Send(std::string bytes) {
    auto self = shared_from_this();
    asio::post(impl->strand, [self, bytes = std::move(bytes)]() mutable {
        if (self->state != State::Open) return;
        Impl& d = *self->impl;
        d.outgoing.push_back(std::move(bytes));
        // A size of 1 means the queue was empty and no write is running. A second Send makes it 2
        // and leaves its bytes to the running write's handler.
        if (d.outgoing.size() == 1) self->WriteNext();
    });
}

void TcpConnection::WriteNext() {
    auto self = shared_from_this();
    Impl& d = *impl;
    // The write refers to the front string without copying it, so the string stays queued until
    // the handler runs. Appending to a deque does not move its other elements.
    asio::async_write(d.socket, asio::buffer(d.outgoing.front()), [self](boost::system::error_code ec, std::size_t) {
        Impl& d = *self->impl;
        if (d.closing) {
            d.outgoing.pop_front();
            if (ec) return self->FinishClose();
            if (!d.outgoing.empty()) return self->WriteNext();
            boost::system::error_code ignored;
            // The last queued write is out. The peer sees our end, and the read loop goes on until
            // the peer's end arrives or the timer fires.
            d.socket.shutdown(tcp::socket::shutdown_send, ignored);
            return;
        }
        if (self->state != State::Open) return;
        if (ec) return self->End(ec.message());
        d.outgoing.pop_front();
        if (!d.outgoing.empty()) self->WriteNext();
    });
}

void TcpConnection::FinishClose() {
    Impl& d = *impl;
    // Lowered first, so handlers that complete after this fall through to their state check, find
    // the connection not open and stop.
    d.closing = false;
    d.outgoing.clear();
    d.timer.cancel();
    d.resolver.cancel();
    boost::system::error_code ignored;
    d.socket.shutdown(tcp::socket::shutdown_both, ignored);
    d.socket.close(ignored);
}

void TcpConnection::Close() {
    auto self = shared_from_this();
    asio::post(impl->strand, [self] {
        Impl& d = *self->impl;
        d.closeRequested = true;
        State current = self->state;
        // Already closed or closing: the first Close runs its course.
        if (current == State::Closed) return;
        if (current == State::Open) self->state = State::Closed;
        // When connecting, closing the socket and the resolver makes the pending step fail, which
        // reports ConnectFailed. When idle, closeRequested remains and a later Connect fails at
        // its first check.
        if (current != State::Open) return self->FinishClose();
        // Sends accepted before this close are written first, within a bound.
        d.closing = true;
        d.timer.expires_after(FLUSH_TIMEOUT);
        d.timer.async_wait([self](boost::system::error_code ec) {
            // The flag is checked too, because the timer may have expired just before FinishClose
            // cancelled it.
            if (!ec && self->impl->closing) self->FinishClose();
        });
        // With no write pending, no write handler will shut the sending side, so it is done here.
        if (d.outgoing.empty()) {
            boost::system::error_code ignored;
            d.socket.shutdown(tcp::socket::shutdown_send, ignored);
        }
    });
}

}  // namespace platform
