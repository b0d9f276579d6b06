/*
 * Runs one WebSocket connection over TLS, from the upgrade request to its end. StartWebSocket
 * builds the session and calls Start, which sets the limits, accepts the handshake and begins a
 * read loop that handles one message at a time. Writes, Close and Abort run beside that loop, and
 * once the handshake is accepted it is the loop's failing read that reports the end. Pending
 * handlers hold a shared pointer to the session, so it lives until the last one is done.
 */
#include "tools/testserver/src/ServerInternals.h"

#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

namespace testserver {

class WsSession : public ClientSession {
public:
    using Stream = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

    WsSession(TestServer::Impl& server, ClientInfo info, beast::ssl_stream<beast::tcp_stream>&& stream,
              http::request<http::string_body> request, std::atomic<int>& openCount)
        : ClientSession(server, std::move(info)), ws(std::move(stream)), request(std::move(request)),
          openCount(openCount) {}
    // The count falls when the last handler lets go of the session, which can be later than the
    // socket's closing.
    ~WsSession() override { --openCount; }

    void Start() override {
        websocket::stream_base::timeout timeouts;
        timeouts.handshake_timeout = HANDSHAKE_TIMEOUT;
        timeouts.idle_timeout = std::chrono::seconds(server.config.idleTimeoutSeconds);
        // With pings on, a quiet client that still answers them is not cut off by the idle
        // timeout.
        timeouts.keep_alive_pings = true;
        ws.set_option(timeouts);
        // A longer message fails the read, so it ends the session through the error branch of
        // Read.
        ws.read_message_max(server.config.maxMessageBytes);
        // The upgrade request has been read already, so the handshake is answered from it and not
        // from the stream.
        ws.async_accept(request, [self = Self()](boost::system::error_code ec) {
            if (ec) return self->Ended(0, "accept failed: " + ec.message());
            self->MarkReady();
            // The read sees the close handshake end and records it.
            if (self->TakeCloseAfterAccept()) self->Close();
            self->Read();
        });
    }

    void Close() override {
        if (closed || closeSent) return;
        closeSent = true;
        ws.async_close(websocket::close_code::normal, [self = Self()](boost::system::error_code) {});
    }

    void Abort() override {
        if (closed) return;
        // Makes the failing read note "server" as the side that ended it. No close frame is sent,
        // so the code recorded is normally 1006.
        closeSent = true;
        boost::system::error_code ignored;
        beast::get_lowest_layer(ws).socket().shutdown(tcp::socket::shutdown_both, ignored);
        beast::get_lowest_layer(ws).socket().close(ignored);
    }

protected:
    std::string FrameEnvelope(const std::string& text) override { return text; }
    std::string FrameBurst(const std::vector<std::string>& texts) override {
        // Texts are joined by newlines with none at the end: "a" and "b" give "a\nb", and a single
        // text goes out unchanged.
        std::string out;
        for (std::size_t i = 0; i < texts.size(); ++i) out += (i ? "\n" : "") + texts[i];
        return out;
    }
    void WriteOne(const std::string& bytes, bool last, bool binary, std::function<void()> done) override {
        // The write owns its bytes: the queue may be cleared while it is under way.
        auto copy = std::make_shared<std::string>(bytes);
        ws.binary(binary);
        // `last` marks the final frame of a message. `done` runs on success only, so a failed
        // write does not report itself as finished.
        ws.async_write_some(last, asio::buffer(*copy), [self = Self(), copy, done](boost::system::error_code ec, std::size_t) {
            if (!ec) done();
        });
    }

private:
    std::shared_ptr<WsSession> Self() { return std::static_pointer_cast<WsSession>(shared_from_this()); }

    void Read() {
        ws.async_read(buffer, [self = Self()](boost::system::error_code ec, std::size_t) {
            if (ec) {
                bool clean = ec == websocket::error::closed;
                // A close begun on this side wins over whatever the read returned. A client
                // closing with code 1000 and reason "bye" gives 1000 and "client: bye"; a lost
                // connection gives 1006 and the error text.
                std::string note = self->closeSent ? "server" : (clean ? "client" : ec.message());
                if (clean && !self->ws.reason().reason.empty()) note += ": " + std::string(self->ws.reason().reason.data(), self->ws.reason().reason.size());
                return self->Ended(clean ? self->ws.reason().code : 1006, note);
            }
            std::string text = beast::buffers_to_string(self->buffer.data());
            // async_read appends to the buffer, so without this the next message would arrive with
            // this one in front of it.
            self->buffer.consume(self->buffer.size());
            self->Received(text);
            self->Read();
        });
    }

    Stream ws;
    http::request<http::string_body> request;
    beast::flat_buffer buffer;
    std::atomic<int>& openCount;
};

void StartWebSocket(TestServer::Impl& server, ClientInfo info, beast::ssl_stream<beast::tcp_stream>&& stream,
                    http::request<http::string_body> request, std::atomic<int>& openCount) {
    // The session must be owned by a shared pointer before Start runs, because Self relies on
    // shared_from_this.
    std::make_shared<WsSession>(server, std::move(info), std::move(stream), std::move(request), openCount)->Start();
}

}  // namespace testserver
