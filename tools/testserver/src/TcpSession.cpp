/*
 * Runs one envelope client over a plain TCP socket. Read takes in chunks, lets the framer cut them
 * into envelope texts and passes these to Received, while the base class's queue sends through
 * WriteOne. Either Close or a failed read calls Ended, whose `closed` flag makes later handlers
 * return without effect.
 */
#include "tools/testserver/src/ServerInternals.h"

#include "server/link/BraceFramer.h"

#include <boost/asio/write.hpp>

#include <array>

namespace testserver {

class TcpSession : public ClientSession {
public:
    TcpSession(TestServer::Impl& server, ClientInfo info, tcp::socket socket, std::atomic<int>& openCount)
        : ClientSession(server, std::move(info)), socket(std::move(socket)), idle(server.io),
          openCount(openCount) {}
    ~TcpSession() override { --openCount; }

    void Start() override {
        boost::system::error_code ignored;
        socket.set_option(tcp::no_delay(true), ignored);
        // Comes before the knob is asked, so that even a client closed at once is recorded as
        // "open" and then "close".
        MarkReady();
        if (TakeCloseAfterAccept()) return Close();
        Read();
    }

    // Closing the socket aborts the pending read; its handler then finds `closed` set and adds no
    // second "close" entry.
    void Close() override {
        if (closed) return;
        closeSent = true;
        boost::system::error_code ignored;
        socket.shutdown(tcp::socket::shutdown_both, ignored);
        socket.close(ignored);
        idle.cancel();
        Ended(0, "server");
    }

    void Abort() override { Close(); }

protected:
    std::string FrameEnvelope(const std::string& text) override { return text + "\n"; }
    std::string FrameBurst(const std::vector<std::string>& texts) override {
        std::string out;
        for (const auto& t : texts) out += t + "\n";
        return out;
    }
    void WriteOne(const std::string& bytes, bool, bool, std::function<void()> done) override {
        // `bytes` refers to an entry of the write queue, which Ended may clear while the write is
        // still under way, so the write needs its own copy.
        auto copy = std::make_shared<std::string>(bytes);
        asio::async_write(socket, asio::buffer(*copy),
                          [self = Self(), copy, done](boost::system::error_code ec, std::size_t) {
                              if (!ec) done();
                          });
    }

private:
    std::shared_ptr<TcpSession> Self() { return std::static_pointer_cast<TcpSession>(shared_from_this()); }

    void Read() {
        // Setting a new expiry cancels the previous wait, so the idle time starts anew with each
        // chunk received. Writes to the client do not extend it.
        idle.expires_after(std::chrono::seconds(server.config.idleTimeoutSeconds));
        idle.async_wait([self = Self()](boost::system::error_code ec) {
            if (!ec) self->Close();
        });
        socket.async_read_some(asio::buffer(chunk), [self = Self()](boost::system::error_code ec, std::size_t n) {
            if (self->closed) return;
            if (ec) {
                self->idle.cancel();
                return self->Ended(0, ec == asio::error::eof ? "client" : ec.message());
            }
            std::vector<std::string> texts = self->framer.Append(std::string_view(self->chunk.data(), n));
            // Checked before the texts are handled, so envelopes completed by the same chunk are
            // not passed on either.
            if (self->framer.PendingSize() > self->server.config.maxMessageBytes) {
                RecordEntry entry;
                entry.kind = "bad-envelope";
                entry.channel = "tcp";
                entry.client = self->info.id;
                entry.note = "envelope too long";
                self->server.Add(std::move(entry));
                return self->Close();
            }
            for (const auto& text : texts) {
                // Handling one text may close the session, and the rest must then be left alone.
                if (self->closed) return;
                self->Received(text);
            }
            // Only now may the next read start, as it reuses `chunk` and resets the idle timer.
            self->Read();
        });
    }

    tcp::socket socket;
    asio::steady_timer idle;
    Tessary::Server::BraceFramer framer;
    std::array<char, 4096> chunk{};
    std::atomic<int>& openCount;
};

void StartTcp(TestServer::Impl& server, ClientInfo info, tcp::socket socket, std::atomic<int>& openCount) {
    std::make_shared<TcpSession>(server, std::move(info), std::move(socket), openCount)->Start();
}

}  // namespace testserver
