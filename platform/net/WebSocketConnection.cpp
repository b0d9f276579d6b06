/*
 * Runs a WebSocket client over TLS as a chain of asynchronous steps on one strand: resolve, TCP
 * connect, TLS handshake, WebSocket handshake, then a read loop beside a queue of text messages.
 * Connect checks its input on the caller's thread and posts the rest; Send and Close post too, so
 * the stream, the queue and the flags need no lock. Once open, the end is reported from the read
 * loop alone, through OnReadEnded: write errors and the closing handshake leave it to that.
 * Pending handlers hold a shared pointer, so the connection outlives them.
 */
#include "platform/net/WebSocketConnection.h"

#include "platform/net/Endpoint.h"
#include "platform/net/NetIo.h"
#include "platform/net/TlsTrust.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <chrono>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>

namespace platform {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {
// Given afresh to the TCP connect and to the TLS handshake, so the two together may take up to 30
// seconds. The WebSocket handshake runs under Beast's own timeout.
constexpr auto CONNECT_TIMEOUT = std::chrono::seconds(15);
// Larger messages than this are refused: nothing the game sends comes near it.
constexpr std::size_t MAX_MESSAGE_BYTES = 16 * 1024 * 1024;

std::string Describe(const boost::system::error_code& ec) {
    std::string text = ec.message();
    if (ec.category() == asio::error::get_ssl_category()) {
        // OpenSSL's reason says why a certificate was refused; keep it.
        text = "TLS: " + text;
    }
    return text;
}
// Whether `text` holds a byte that may not stand in a header line: C0 controls (CR and LF among
// them) and DEL.
bool HasControlCharacter(std::string_view text) {
    for (char c : text) {
        // Needed where char is signed: the byte 0xE9 would be -23 there, and so count as below
        // 0x20.
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return true;
    }
    return false;
}

// A header name fit for a message: printable ASCII only.
std::string SafeHeaderName(std::string_view name) {
    std::string out;
    for (char c : name) {
        auto byte = static_cast<unsigned char>(c);
        // Anything else, the space included, becomes '?', so a name with a line break such as X,
        // LF, Y is reported as "X?Y" and cannot break the error text.
        out.push_back(byte >= 0x21 && byte < 0x7F ? c : '?');
    }
    return "\"" + out + "\"";
}

}  // namespace

struct WebSocketConnection::Impl {
    using Stream = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

    Impl(NetIo& io, Callbacks callbacks, std::size_t chunkSize)
        : strand(asio::make_strand(io.Context())),
          resolver(strand),
          callbacks(std::move(callbacks)),
          chunkSize(chunkSize),
          flushTimer(strand) {}

    // Declared first because the resolver and the timer are constructed from it.
    asio::strand<asio::io_context::executor_type> strand;
    tcp::resolver resolver;
    // Declared before the stream, so it is destroyed after the stream that was built from it.
    std::shared_ptr<asio::ssl::context> tls;
    // Empty until the posted part of Connect runs, because the stream needs the TLS context; Close
    // therefore checks it before touching the socket.
    std::optional<Stream> stream;
    WssAddress address;
    Headers headers;

    std::atomic<bool> abandoned{false};
    Callbacks callbacks;
    // 0 delivers whole messages; any other value is the largest piece handed to Data at once.
    std::size_t chunkSize;

    beast::flat_buffer messageBuffer;
    std::vector<char> chunk;
    // The front message is the one being written, so it may be removed only when its write has
    // completed.
    std::deque<std::string> outgoing;
    bool closeRequested = false;
    // A Close came while messages were queued: they are written first, then the handshake.
    bool flushing = false;
    asio::steady_timer flushTimer;
    // Kept with the reason so that a Close made during the opening can be repeated once the
    // connection is open. The code is also what Closed reports when our own close ends without a
    // clean finish.
    int closeCode = 1000;
    std::string closeReason;

    // Callbacks run on the strand only, so checking the flag first is enough.
    template <typename F>
    void Call(F&& f) {
        if (!abandoned) f(callbacks);
    }
};

std::shared_ptr<WebSocketConnection> WebSocketConnection::Create(NetIo& io, Callbacks callbacks, std::size_t chunkSize) {
    return std::shared_ptr<WebSocketConnection>(new WebSocketConnection(io, std::move(callbacks), chunkSize));
}

WebSocketConnection::WebSocketConnection(NetIo& io, Callbacks callbacks, std::size_t chunkSize)
    : impl(std::make_unique<Impl>(io, std::move(callbacks), chunkSize)) {}

WebSocketConnection::~WebSocketConnection() = default;

void WebSocketConnection::Abandon() { impl->abandoned = true; }

void WebSocketConnection::Connect(const std::string& url, Headers headers) {
    State expected = State::Idle;
    // Lets one Connect per object through; a later one returns without any callback.
    if (!state.compare_exchange_strong(expected, State::Connecting)) return;
    auto self = shared_from_this();

    // Shared by the steps of the opening. State becomes Closed before the callback, so a receiver
    // that asks for the state sees the final one.
    auto fail = [self](const std::string& error) {
        self->state = State::Closed;
        self->impl->Call([&](Callbacks& c) {
            if (c.OpenFailed) c.OpenFailed(error);
        });
    };

    auto address = ParseWssUrl(url);
    if (!address) {
        // Posted even though the error is already known: OpenFailed then runs on the strand like
        // the other callbacks, never inside Connect itself.
        asio::post(impl->strand, [fail, url] { fail("Invalid address: " + url); });
        return;
    }
    for (const auto& [name, value] : headers) {
        if (HasControlCharacter(name) || HasControlCharacter(value)) {
            // A line break would end the header and start one of the sender's choosing. The
            // value may be a secret (a token): name the header, never show the value.
            asio::post(impl->strand, [fail, name] { fail("The handshake header " + SafeHeaderName(name) + " holds a control character"); });
            return;
        }
    }
    std::string tlsError;
    impl->tls = TlsTrust::MakeClientContext(tlsError);
    // The context would still work with the system's certificates, but an extra CA file that was
    // asked for and cannot be loaded fails the attempt, with the file named in the error.
    if (!tlsError.empty()) {
        asio::post(impl->strand, [fail, tlsError] { fail(tlsError); });
        return;
    }
    // Written on the caller's thread before the post below, which orders these writes ahead of the
    // strand's reads.
    impl->address = *address;
    impl->headers = std::move(headers);

    asio::post(impl->strand, [self, fail] {
        Impl& d = *self->impl;
        // A Close made while the object was idle, or posted ahead of this, has left the flag set.
        if (d.closeRequested) return fail("Connection closed before it opened");
        d.stream.emplace(d.strand, *d.tls);
        std::string armError;
        // The check belongs to this stream's SSL object, so it is set for each connection, before
        // the TLS handshake that evaluates it.
        if (!TlsTrust::ArmHostCheck(d.stream->next_layer().native_handle(), d.address.endpoint.host, armError))
            return fail(armError);
        d.resolver.async_resolve(
            d.address.endpoint.host, d.address.endpoint.port,
            [self, fail](boost::system::error_code ec, tcp::resolver::results_type results) {
                Impl& d = *self->impl;
                if (ec) return fail(Describe(ec));
                // The lookup may have finished just before Close cancelled it, in which case no
                // error arrives.
                if (d.closeRequested) return fail("Connection closed before it opened");
                beast::get_lowest_layer(*d.stream).expires_after(CONNECT_TIMEOUT);
                beast::get_lowest_layer(*d.stream).async_connect(
                    results, [self, fail](boost::system::error_code ec, const tcp::endpoint&) {
                        Impl& d = *self->impl;
                        if (ec) return fail(Describe(ec));
                        // The deadline set for the connect still counts, so it is renewed to give
                        // the handshake its full time.
                        beast::get_lowest_layer(*d.stream).expires_after(CONNECT_TIMEOUT);
                        d.stream->next_layer().async_handshake(
                            asio::ssl::stream_base::client, [self, fail](boost::system::error_code ec) {
                                Impl& d = *self->impl;
                                if (ec) return fail(Describe(ec));
                                // Without this the 15-second deadline of the TLS handshake would
                                // go on running and cut the open connection. From here the
                                // WebSocket layer's own timeout takes over.
                                beast::get_lowest_layer(*d.stream).expires_never();
                                d.stream->set_option(
                                    websocket::stream_base::timeout::suggested(beast::role_type::client));
                                d.stream->read_message_max(MAX_MESSAGE_BYTES);
                                // Beast calls the decorator while it builds the request; the
                                // headers are copied into it so that it does not depend on this
                                // scope.
                                d.stream->set_option(websocket::stream_base::decorator(
                                    [headers = d.headers](websocket::request_type& request) {
                                        // set replaces a field of the same name, so a header given
                                        // twice goes out once, with the last value.
                                        for (const auto& [name, value] : headers) request.set(name, value);
                                    }));
                                // The request is built here, and a header value too long for a
                                // field (a token is the server's text) throws; that must fail
                                // this attempt, not escape the shared I/O thread.
                                try {
                                    d.stream->async_handshake(
                                        d.address.HostHeader(), d.address.target,
                                        [self, fail](boost::system::error_code ec) {
                                            if (ec) return fail(Describe(ec));
                                            self->OnOpened();
                                        });
                                } catch (const std::exception& e) {
                                    boost::system::error_code ignored;
                                    // The exception means no handler will be called for this step,
                                    // so the socket is closed and the failure reported by hand.
                                    beast::get_lowest_layer(*d.stream).socket().close(ignored);
                                    fail(std::string("Cannot build the opening handshake: ") + e.what());
                                }
                            });
                    });
            });
    });
}

void WebSocketConnection::Send(std::string text) {
    auto self = shared_from_this();
    asio::post(impl->strand, [self, text = std::move(text)]() mutable {
        // Checked when the posted work runs, not when Send is called: a message sent before a
        // Close still finds Open, and one sent after it finds Closing and is dropped. Messages
        // sent while connecting are dropped as well.
        if (self->state != State::Open) return;
        Impl& d = *self->impl;
        d.outgoing.push_back(std::move(text));
        // Starts the writing only when the queue was empty; otherwise the handler of the running
        // write gets to this message in turn.
        if (d.outgoing.size() == 1) self->WriteNext();
    });
}

void WebSocketConnection::Close(int code, std::string reason) {
    auto self = shared_from_this();
    asio::post(impl->strand, [self, code, reason = std::move(reason)] {
        Impl& d = *self->impl;
        // The first Close decides the code and the reason; repeated ones change nothing.
        if (d.closeRequested) return;
        d.closeRequested = true;
        d.closeCode = code;
        d.closeReason = reason;
        State current = self->state;
        if (current == State::Open) {
            // Stops further Sends at once, while the messages already queued are still written
            // under the flushing flag.
            self->state = State::Closing;
            if (d.outgoing.empty()) return self->StartClosingHandshake();
            // Sends accepted before this close are written first, within a bound.
            d.flushing = true;
            d.flushTimer.expires_after(FLUSH_TIMEOUT);
            d.flushTimer.async_wait([self](boost::system::error_code ec) {
                // Either the timer was cancelled, or it expired just as the flush or the
                // connection ended; a second closing handshake must not start.
                if (ec || !self->impl->flushing) return;
                // The write under way finishes; the rest is given up.
                Impl& d = *self->impl;
                // The front stays because the running write still reads its bytes: of five queued
                // messages, four are dropped. That write's handler later removes the front and
                // stops, since the state is no longer Open.
                if (d.outgoing.size() > 1) d.outgoing.erase(d.outgoing.begin() + 1, d.outgoing.end());
                self->StartClosingHandshake();
            });
        } else if (current == State::Connecting) {
            // Makes the pending step complete with an error, and its handler reports OpenFailed.
            // If the last handshake had already succeeded, OnOpened finds closeRequested and
            // closes from there.
            d.resolver.cancel();
            if (d.stream) {
                boost::system::error_code ignored;
                beast::get_lowest_layer(*d.stream).socket().close(ignored);
            }
        }
    });
}

}  // namespace platform

namespace platform {

void WebSocketConnection::StartClosingHandshake() {
    auto self = shared_from_this();
    Impl& d = *impl;
    // Lowered first: the flush can end by its last write, a write error or the timer, and the one
    // that comes first must be the only one to start the handshake.
    d.flushing = false;
    d.flushTimer.cancel();
    if (state != State::Closing) return;  // the connection ended meanwhile
    // Goes out while the read loop is still reading; that pending read completes when the peer
    // answers or the connection drops.
    d.stream->async_close(websocket::close_reason(static_cast<websocket::close_code>(d.closeCode), d.closeReason),
                          [self](boost::system::error_code) {
                              // The read loop sees the end and reports it.
                          });
}

void WebSocketConnection::OnOpened() {
    Impl& d = *impl;
    state = State::Open;
    d.Call([](Callbacks& c) {
        if (c.Opened) c.Opened();
    });
    if (d.closeRequested) {
        // Close was asked for while the handshake ran: close now that a close frame can go out.
        d.closeRequested = false;
        // Close ignores a request while the flag is up, which is why it was lowered just above.
        // This call only posts, so the read started below is already pending when the closing
        // handshake begins.
        Close(d.closeCode, d.closeReason);
    }
    ReadNext();
}

// Keeps one read pending from opening to end, also while closing, since its error is what leads to
// OnReadEnded. Depending on chunkSize it collects whole messages or passes pieces on as they come.
void WebSocketConnection::ReadNext() {
    auto self = shared_from_this();
    Impl& d = *impl;
    if (d.chunkSize == 0) {
        d.stream->async_read(d.messageBuffer, [self](boost::system::error_code ec, std::size_t) {
            Impl& d = *self->impl;
            if (ec) return self->OnReadEnded(Describe(ec), ec == websocket::error::closed, d.stream->reason().code);
            // A flat buffer keeps its bytes in one block, so a single view covers the message. The
            // view holds only during the callback.
            std::string_view bytes(static_cast<const char*>(d.messageBuffer.cdata().data()), d.messageBuffer.size());
            d.Call([&](Callbacks& c) {
                if (c.Data) c.Data(bytes, true);
            });
            // The next read appends to the buffer, so leftover bytes would be delivered again in
            // front of the next message.
            d.messageBuffer.consume(d.messageBuffer.size());
            self->ReadNext();
        });
        return;
    }
    d.chunk.resize(d.chunkSize);
    d.stream->async_read_some(asio::buffer(d.chunk), [self](boost::system::error_code ec, std::size_t n) {
        Impl& d = *self->impl;
        if (ec) return self->OnReadEnded(Describe(ec), ec == websocket::error::closed, d.stream->reason().code);
        std::string_view bytes(d.chunk.data(), n);
        // A read may return less than the chunk holds, so the length does not show the end of a
        // message. With a chunkSize of 4, a message of 10 bytes may come as 4, 4 and 2, and only
        // the last piece has done set.
        bool done = d.stream->is_message_done();
        d.Call([&](Callbacks& c) {
            if (c.Data) c.Data(bytes, done);
        });
        self->ReadNext();
    });
}

void WebSocketConnection::OnReadEnded(const std::string& error, bool cleanClose, int peerCode) {
    Impl& d = *impl;
    // Has to be read before the next line overwrites the state; it tells an end we asked for from
    // a lost connection.
    bool weClosed = state == State::Closing;
    state = State::Closed;
    d.outgoing.clear();
    d.flushing = false;
    // Stops the flush timer, which has nothing left to bound once the connection is gone.
    d.flushTimer.cancel();
    if (!cleanClose && !weClosed) {
        d.Call([&](Callbacks& c) {
            if (c.Error) c.Error(error);
        });
    }
    // A clean close gives the peer's code, say 1000, or 1005 when the peer sent none. A connection
    // lost after our Close(1000) gives 1000 with no Error; one lost without a Close gives 1006,
    // after Error.
    int code = cleanClose ? (peerCode != 0 ? peerCode : 1005) : (weClosed ? d.closeCode : 1006);
    boost::system::error_code ignored;
    beast::get_lowest_layer(*d.stream).socket().close(ignored);
    d.Call([&](Callbacks& c) {
        if (c.Closed) c.Closed(code);
    });
}

// Writes the front message; its handler removes it and calls this again, so messages go out one at
// a time and in order, as Beast permits one outstanding write per stream.
void WebSocketConnection::WriteNext() {
    auto self = shared_from_this();
    Impl& d = *impl;
    d.stream->text(true);
    // The buffer only points at the front string, which must stay in the queue until the handler
    // runs.
    d.stream->async_write(asio::buffer(d.outgoing.front()), [self](boost::system::error_code ec, std::size_t) {
        Impl& d = *self->impl;
        if (ec) {
            // The read side sees the same failure and reports the end.
            d.outgoing.clear();
            // No further write will complete to end the flush, so the handshake is started from
            // here.
            if (d.flushing) self->StartClosingHandshake();
            return;
        }
        // OnReadEnded may have cleared the queue while this write was under way.
        if (!d.outgoing.empty()) d.outgoing.pop_front();
        // Handled before the Open check below, because the state is Closing during a flush and
        // that check would leave the remaining messages unsent.
        if (d.flushing) {
            if (d.outgoing.empty()) return self->StartClosingHandshake();
            return self->WriteNext();
        }
        if (!d.outgoing.empty() && self->state == State::Open) self->WriteNext();
    });
}

}  // namespace platform
