#include "tools/testserver/src/TestServer.h"

#include "tools/testserver/src/Certificates.h"
#include "tools/testserver/src/Envelope.h"
#include "tools/testserver/src/LocalizationTexts.h"

#include "foundation/serialization/JsonSerializer.h"
#include "server/account/GlobalSettings.h"
#include "server/data/CurrencyData.h"
#include "server/link/BraceFramer.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <nlohmann/json.hpp>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace testserver {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

constexpr auto HANDSHAKE_TIMEOUT = std::chrono::seconds(10);
constexpr auto REQUEST_TIMEOUT = std::chrono::seconds(30);
constexpr int MAX_REQUESTS_PER_CONNECTION = 100;
constexpr int MAX_DELAY_MS = 60000;
constexpr auto MERGE_FLUSH = std::chrono::milliseconds(1000);

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

int ClampDelay(int ms) { return std::clamp(ms, 0, MAX_DELAY_MS); }

std::string RandomHex(std::size_t bytes) {
    std::vector<unsigned char> raw(bytes);
    if (RAND_bytes(raw.data(), static_cast<int>(raw.size())) != 1) throw std::runtime_error("no random bytes");
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char b : raw) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

std::string MakeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dominoes-testserver-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) throw std::runtime_error("cannot make a temp folder");
    return buffer.data();
}

}  // namespace

std::string HttpRequest::Header(const std::string& name) const {
    auto it = headers.find(Lower(name));
    return it == headers.end() ? "" : it->second;
}

class ClientSession;

struct TestServer::Impl {
    // Declared first so that it is destroyed last: pending handlers die with it and may still
    // hold sessions whose sockets belong to it.
    asio::io_context io;
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> guard;
    std::thread thread;

    TestServer& owner;
    ServerConfig config;  // answers and knobs under `mutex`
    mutable std::mutex mutex;
    std::map<std::string, int> tokens;
    std::map<std::pair<std::string, std::string>, HttpHandler> routes;
    std::map<std::pair<std::string, std::string>, HttpHandler> adminRoutes;
    std::map<std::string, ActionHandler> actions;
    std::map<std::uint64_t, std::weak_ptr<ClientSession>> sessions;
    std::uint64_t nextClient = 1;
    int acceptedTotal = 0;

    Recorder recorder;
    asio::ssl::context tls{asio::ssl::context::tls_server};
    std::optional<tcp::acceptor> tlsAcceptor, tcpAcceptor, adminAcceptor;
    std::atomic<int> openTls{0}, openTcp{0}, openAdmin{0};
    std::uint16_t tlsPort = 0, tcpPort = 0, adminPort = 0;
    std::string caFile;
    std::string ownFolder;  // the temp folder we made for the CA, removed on Stop
    std::atomic<bool> running{false};
    bool stopped = false;

    Impl(TestServer& owner, ServerConfig config) : owner(owner), config(std::move(config)) {}

    void Add(RecordEntry entry) { recorder.Add(std::move(entry)); }

    Knobs TakeKnobs(const std::function<void(Knobs&)>& use) {
        std::lock_guard lock(mutex);
        use(config.knobs);
        return config.knobs;
    }

    void StartAccepting(tcp::acceptor& acceptor, int kind);
    void OnAccepted(tcp::socket socket, int kind);
    void HandleEnvelope(const std::shared_ptr<ClientSession>& session, const std::string& text);
    HttpResponse Route(bool admin, const HttpRequest& request);
    void RegisterBuiltIns();
    std::shared_ptr<ClientSession> Find(std::uint64_t id) {
        std::lock_guard lock(mutex);
        auto it = sessions.find(id);
        return it == sessions.end() ? nullptr : it->second.lock();
    }
};

// One open WebSocket or TCP client. Lives on the server's I/O thread.
class ClientSession : public std::enable_shared_from_this<ClientSession> {
public:
    ClientSession(TestServer::Impl& server, ClientInfo info)
        : server(server), info(std::move(info)), timer(server.io), mergeTimer(server.io) {}
    virtual ~ClientSession() = default;

    const ClientInfo& Info() const { return info; }

    virtual void Start() = 0;
    // A graceful close (a WebSocket close frame).
    virtual void Close() = 0;
    // Drops the connection at once (on stop: no handshake to cross with a client's own close).
    virtual void Abort() = 0;

    // One envelope through the knobs.
    void SendEnvelope(const std::string& action, const std::string& data) {
        if (closed) return;
        std::string text = WriteEnvelope(action, data);
        bool drop = false, split = false, merge = false, lastOfMerge = false;
        Knobs knobs = server.TakeKnobs([&](Knobs& k) {
            if (k.dropReplies > 0) {
                --k.dropReplies;
                drop = true;
            } else if (k.mergeReplies > 0) {
                --k.mergeReplies;
                merge = true;
                lastOfMerge = k.mergeReplies == 0;
            } else if (k.splitReplies > 0) {
                --k.splitReplies;
                split = true;
            }
        });
        RecordEntry entry;
        entry.kind = drop ? "dropped" : "out";
        entry.channel = info.channel;
        entry.client = info.id;
        entry.action = action;
        entry.data = data;
        entry.text = drop ? "" : text;
        server.Add(std::move(entry));
        if (drop) return;

        int delay = ClampDelay(knobs.replyDelayMs);
        if (merge) {
            mergeBuffer.push_back(text);
            if (lastOfMerge) {
                FlushMerge(delay);
            } else if (mergeBuffer.size() == 1) {
                // A burst that never fills up still goes out.
                mergeTimer.expires_after(MERGE_FLUSH);
                mergeTimer.async_wait([self = shared_from_this(), delay](boost::system::error_code ec) {
                    if (!ec) self->FlushMerge(delay);
                });
            }
            return;
        }
        std::string frame = FrameEnvelope(text);
        if (split) {
            int parts = std::clamp(knobs.splitParts, 1, 64);
            std::size_t size = (frame.size() + parts - 1) / parts;
            std::vector<std::string> pieces;
            for (std::size_t pos = 0; pos < frame.size(); pos += size) pieces.push_back(frame.substr(pos, size));
            EnqueuePieces(pieces, delay, ClampDelay(knobs.writeGapMs));
            return;
        }
        Enqueue(std::move(frame), delay, true);
    }

    void SendRaw(const std::vector<std::string>& pieces, int gapMs) {
        if (closed) return;
        EnqueuePieces(pieces, 0, ClampDelay(gapMs));
    }

protected:
    // The bytes of one envelope write (TCP adds a line end).
    virtual std::string FrameEnvelope(const std::string& text) = 0;
    // The text of several envelopes in one write.
    virtual std::string FrameBurst(const std::vector<std::string>& texts) = 0;
    // Writes one piece; calls `done` when written (not at all when the connection failed).
    // `last` is false for the leading pieces of one split text (a WebSocket sends them as
    // fragments of one message; TCP just writes them).
    virtual void WriteOne(const std::string& bytes, bool last, std::function<void()> done) = 0;

    void EnqueuePieces(const std::vector<std::string>& pieces, int firstDelay, int gap) {
        for (std::size_t i = 0; i < pieces.size(); ++i)
            Enqueue(pieces[i], i == 0 ? firstDelay : gap, i + 1 == pieces.size());
    }

    void FlushMerge(int delay) {
        mergeTimer.cancel();
        if (mergeBuffer.empty()) return;
        std::vector<std::string> texts;
        texts.swap(mergeBuffer);
        Enqueue(FrameBurst(texts), delay, true);
    }

    void Enqueue(std::string bytes, int delayMs, bool last) {
        pending.push_back({std::move(bytes), delayMs, last});
        if (!writing && ready) WriteNext();
    }

    // The connection can take writes (a WebSocket once its handshake is done): makes it one of
    // the server's clients and starts what was queued.
    void MarkReady() {
        {
            std::lock_guard lock(server.mutex);
            server.sessions[info.id] = weak_from_this();
        }
        ready = true;
        RecordOpen();
        if (!writing) WriteNext();
    }

    void WriteNext() {
        if (pending.empty() || closed) {
            writing = false;
            return;
        }
        writing = true;
        int delay = pending.front().delayMs;
        auto write = [self = shared_from_this()] {
            if (self->closed || self->pending.empty()) return;
            self->WriteOne(self->pending.front().bytes, self->pending.front().last, [self] {
                if (!self->pending.empty()) self->pending.pop_front();
                self->WriteNext();
            });
        };
        if (delay <= 0) return write();
        timer.expires_after(std::chrono::milliseconds(delay));
        timer.async_wait([write](boost::system::error_code ec) {
            if (!ec) write();
        });
    }

    void Received(const std::string& text) { server.HandleEnvelope(shared_from_this(), text); }

    void Ended(int code, const std::string& note) {
        if (closed) return;
        closed = true;
        timer.cancel();
        mergeTimer.cancel();
        pending.clear();
        {
            std::lock_guard lock(server.mutex);
            server.sessions.erase(info.id);
        }
        RecordEntry entry;
        entry.kind = "close";
        entry.channel = info.channel;
        entry.client = info.id;
        entry.status = code;
        entry.note = note;
        server.Add(std::move(entry));
    }

    void RecordOpen() {
        RecordEntry entry;
        entry.kind = "open";
        entry.channel = info.channel;
        entry.client = info.id;
        entry.userId = info.userId;
        entry.tokenTag = info.tokenTag;
        server.Add(std::move(entry));
    }

    // True when a knob says to close this client right after accepting it.
    bool TakeCloseAfterAccept() {
        bool close = false;
        server.TakeKnobs([&](Knobs& k) {
            if (k.closeAfterAccept > 0) {
                --k.closeAfterAccept;
                close = true;
            }
        });
        return close;
    }

    struct Write {
        std::string bytes;
        int delayMs;
        bool last;
    };

    TestServer::Impl& server;
    ClientInfo info;
    asio::steady_timer timer;
    asio::steady_timer mergeTimer;
    std::deque<Write> pending;
    std::vector<std::string> mergeBuffer;
    bool writing = false;
    bool ready = false;
    bool closed = false;
    bool closeSent = false;
};

class WsSession : public ClientSession {
public:
    using Stream = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

    WsSession(TestServer::Impl& server, ClientInfo info, beast::ssl_stream<beast::tcp_stream>&& stream,
              http::request<http::string_body> request, std::atomic<int>& openCount)
        : ClientSession(server, std::move(info)), ws(std::move(stream)), request(std::move(request)),
          openCount(openCount) {}
    ~WsSession() override { --openCount; }

    void Start() override {
        websocket::stream_base::timeout timeouts;
        timeouts.handshake_timeout = HANDSHAKE_TIMEOUT;
        timeouts.idle_timeout = std::chrono::seconds(server.config.idleTimeoutSeconds);
        timeouts.keep_alive_pings = true;
        ws.set_option(timeouts);
        ws.read_message_max(server.config.maxMessageBytes);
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
        closeSent = true;
        boost::system::error_code ignored;
        beast::get_lowest_layer(ws).socket().shutdown(tcp::socket::shutdown_both, ignored);
        beast::get_lowest_layer(ws).socket().close(ignored);
    }

protected:
    std::string FrameEnvelope(const std::string& text) override { return text; }
    std::string FrameBurst(const std::vector<std::string>& texts) override {
        std::string out;
        for (std::size_t i = 0; i < texts.size(); ++i) out += (i ? "\n" : "") + texts[i];
        return out;
    }
    void WriteOne(const std::string& bytes, bool last, std::function<void()> done) override {
        // The write owns its bytes: the queue may be cleared while it is under way.
        auto copy = std::make_shared<std::string>(bytes);
        ws.text(true);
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
                std::string note = self->closeSent ? "server" : (clean ? "client" : ec.message());
                if (clean && !self->ws.reason().reason.empty()) note += ": " + std::string(self->ws.reason().reason.data(), self->ws.reason().reason.size());
                return self->Ended(clean ? self->ws.reason().code : 1006, note);
            }
            std::string text = beast::buffers_to_string(self->buffer.data());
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

class TcpSession : public ClientSession {
public:
    TcpSession(TestServer::Impl& server, ClientInfo info, tcp::socket socket, std::atomic<int>& openCount)
        : ClientSession(server, std::move(info)), socket(std::move(socket)), idle(server.io),
          openCount(openCount) {}
    ~TcpSession() override { --openCount; }

    void Start() override {
        boost::system::error_code ignored;
        socket.set_option(tcp::no_delay(true), ignored);
        MarkReady();
        if (TakeCloseAfterAccept()) return Close();
        Read();
    }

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
    void WriteOne(const std::string& bytes, bool, std::function<void()> done) override {
        auto copy = std::make_shared<std::string>(bytes);
        asio::async_write(socket, asio::buffer(*copy),
                          [self = Self(), copy, done](boost::system::error_code ec, std::size_t) {
                              if (!ec) done();
                          });
    }

private:
    std::shared_ptr<TcpSession> Self() { return std::static_pointer_cast<TcpSession>(shared_from_this()); }

    void Read() {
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
                if (self->closed) return;
                self->Received(text);
            }
            self->Read();
        });
    }

    tcp::socket socket;
    asio::steady_timer idle;
    Tessary::Server::BraceFramer framer;
    std::array<char, 4096> chunk{};
    std::atomic<int>& openCount;
};

// One HTTP connection on the TLS port (REST and the "/ws" upgrade) or the admin port.
template <bool Tls>
class HttpSession : public std::enable_shared_from_this<HttpSession<Tls>> {
public:
    using Stream = std::conditional_t<Tls, beast::ssl_stream<beast::tcp_stream>, beast::tcp_stream>;

    HttpSession(TestServer::Impl& server, tcp::socket socket, std::atomic<int>& openCount)
        : server(server), stream(MakeStream(server, std::move(socket))), timer(server.io), openCount(openCount) {}
    ~HttpSession() {
        if (!handedOver) --openCount;
    }

    void Start() {
        auto self = this->shared_from_this();
        if constexpr (Tls) {
            beast::get_lowest_layer(stream).expires_after(HANDSHAKE_TIMEOUT);
            stream.async_handshake(asio::ssl::stream_base::server, [self](boost::system::error_code ec) {
                if (ec) return;  // a client that gave up or refused our certificate
                self->ReadRequest();
            });
        } else {
            ReadRequest();
        }
    }

private:
    static Stream MakeStream(TestServer::Impl& server, tcp::socket socket) {
        if constexpr (Tls)
            return Stream(std::move(socket), server.tls);
        else
            return Stream(std::move(socket));
    }

    void ReadRequest() {
        if (++requests > MAX_REQUESTS_PER_CONNECTION) return Shutdown();
        parser.emplace();
        parser->body_limit(server.config.maxMessageBytes);
        beast::get_lowest_layer(stream).expires_after(REQUEST_TIMEOUT);
        http::async_read(stream, buffer, *parser, [self = this->shared_from_this()](boost::system::error_code ec,
                                                                                     std::size_t) {
            if (ec) return self->Shutdown();
            self->Handle(self->parser->release());
        });
    }

    void Handle(http::request<http::string_body> request) {
        HttpRequest req;
        req.method = std::string(request.method_string());
        req.target = std::string(request.target());
        req.path = req.target.substr(0, req.target.find('?'));
        for (const auto& field : request) req.headers[Lower(std::string(field.name_string()))] = std::string(field.value());
        req.body = request.body();

        if constexpr (Tls) {
            if (websocket::is_upgrade(request)) return Upgrade(std::move(request), req);
        }
        HttpResponse response = server.Route(!Tls, req);
        RecordEntry entry;
        entry.kind = "http";
        entry.channel = Tls ? "https" : "admin";
        entry.method = req.method;
        entry.path = req.path;
        entry.status = response.status;
        server.Add(std::move(entry));
        Respond(response, request.version(), request.keep_alive());
    }

    void Upgrade(http::request<http::string_body> request, const HttpRequest& req) {
        RecordEntry entry;
        entry.kind = "upgrade";
        entry.channel = "https";
        entry.path = req.path;
        std::string token = req.Header("X-Auth");
        if (!token.empty()) entry.tokenTag = TestServer::TokenTag(token);
        int userId = 0;
        bool known = false, refused = false;
        {
            std::lock_guard lock(server.mutex);
            auto it = server.tokens.find(token);
            if (it != server.tokens.end()) {
                known = true;
                userId = it->second;
            }
            if (req.path == "/ws" && server.config.knobs.refuseUpgrades > 0) {
                --server.config.knobs.refuseUpgrades;
                refused = true;
            }
        }
        entry.userId = userId;
        if (req.path != "/ws") {
            entry.status = 404;
            entry.note = "no such socket";
        } else if (refused) {
            entry.status = 503;
            entry.note = "refused by a knob";
        } else if (!known) {
            entry.status = 401;
            entry.note = token.empty() ? "no X-Auth" : "unknown token";
        } else {
            entry.status = 101;
        }
        int status = entry.status;
        server.Add(std::move(entry));
        if (status != 101) {
            Respond(HttpResponse::Text(status == 401 ? "unauthorized" : "refused", status), request.version(), false);
            return;
        }
        ClientInfo info;
        {
            std::lock_guard lock(server.mutex);
            info.id = server.nextClient++;
        }
        info.channel = "ws";
        info.userId = userId;
        info.tokenTag = TestServer::TokenTag(token);
        beast::get_lowest_layer(stream).expires_never();
        handedOver = true;
        std::make_shared<WsSession>(server, info, std::move(stream), std::move(request), openCount)->Start();
    }

    void Respond(const HttpResponse& response, unsigned version, bool keepAlive) {
        auto message = std::make_shared<http::response<http::string_body>>(static_cast<http::status>(response.status),
                                                                           version);
        message->set(http::field::server, "dominoes-testserver");
        message->set(http::field::content_type, response.contentType);
        message->keep_alive(keepAlive);
        message->body() = response.body;
        message->prepare_payload();
        auto send = [self = this->shared_from_this(), message] {
            http::async_write(self->stream, *message, [self, message](boost::system::error_code ec, std::size_t) {
                if (ec || !message->keep_alive()) return self->Shutdown();
                self->ReadRequest();
            });
        };
        int delay = ClampDelay(response.delayMs);
        if (delay == 0) return send();
        timer.expires_after(std::chrono::milliseconds(delay));
        timer.async_wait([send](boost::system::error_code ec) {
            if (!ec) send();
        });
    }

    void Shutdown() {
        if (handedOver) return;
        beast::get_lowest_layer(stream).expires_after(HANDSHAKE_TIMEOUT);
        if constexpr (Tls) {
            stream.async_shutdown([self = this->shared_from_this()](boost::system::error_code) {
                boost::system::error_code ignored;
                beast::get_lowest_layer(self->stream).socket().close(ignored);
            });
        } else {
            boost::system::error_code ignored;
            stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
            stream.socket().close(ignored);
        }
    }

    TestServer::Impl& server;
    Stream stream;
    asio::steady_timer timer;
    beast::flat_buffer buffer;
    std::optional<http::request_parser<http::string_body>> parser;
    int requests = 0;
    bool handedOver = false;
    std::atomic<int>& openCount;
};

enum { KIND_TLS = 0, KIND_TCP = 1, KIND_ADMIN = 2 };

void TestServer::Impl::StartAccepting(tcp::acceptor& acceptor, int kind) {
    acceptor.async_accept(io, [this, &acceptor, kind](boost::system::error_code ec, tcp::socket socket) {
        if (!running) return;
        if (!ec) OnAccepted(std::move(socket), kind);
        if (ec == asio::error::operation_aborted) return;
        StartAccepting(acceptor, kind);
    });
}

void TestServer::Impl::OnAccepted(tcp::socket socket, int kind) {
    std::atomic<int>& open = kind == KIND_TLS ? openTls : kind == KIND_TCP ? openTcp : openAdmin;
    bool allowed;
    {
        std::lock_guard lock(mutex);
        allowed = open < config.maxConnections && acceptedTotal < config.maxAcceptedConnections;
        if (allowed) ++acceptedTotal;
    }
    if (!allowed) {
        boost::system::error_code ignored;
        socket.close(ignored);
        return;
    }
    ++open;
    if (kind == KIND_TLS) {
        std::make_shared<HttpSession<true>>(*this, std::move(socket), open)->Start();
    } else if (kind == KIND_ADMIN) {
        std::make_shared<HttpSession<false>>(*this, std::move(socket), open)->Start();
    } else {
        ClientInfo info;
        {
            std::lock_guard lock(mutex);
            info.id = nextClient++;
        }
        info.channel = "tcp";
        std::make_shared<TcpSession>(*this, info, std::move(socket), open)->Start();
    }
}

void TestServer::Impl::HandleEnvelope(const std::shared_ptr<ClientSession>& session, const std::string& text) {
    std::string action, data, error;
    RecordEntry entry;
    entry.channel = session->Info().channel;
    entry.client = session->Info().id;
    entry.text = text;
    if (!ReadEnvelope(text, action, data, error)) {
        entry.kind = "bad-envelope";
        entry.note = error;
        Add(std::move(entry));
        return;
    }
    entry.kind = "in";
    entry.action = action;
    entry.data = data;
    Add(std::move(entry));
    ActionHandler handler;
    {
        std::lock_guard lock(mutex);
        auto it = actions.find(action);
        if (it != actions.end()) handler = it->second;
    }
    if (!handler) return;
    ClientContext context(owner, session->Info());
    try {
        handler(context, data);
    } catch (const std::exception& e) {
        RecordEntry failure;
        failure.kind = "bad-envelope";
        failure.channel = session->Info().channel;
        failure.client = session->Info().id;
        failure.action = action;
        failure.note = std::string("handler failed: ") + e.what();
        Add(std::move(failure));
    }
}

HttpResponse TestServer::Impl::Route(bool admin, const HttpRequest& request) {
    HttpHandler handler;
    {
        std::lock_guard lock(mutex);
        auto& table = admin ? adminRoutes : routes;
        auto it = table.find({request.method, request.path});
        if (it != table.end()) handler = it->second;
    }
    if (!handler) return HttpResponse::Text("not found", 404);
    try {
        return handler(request);
    } catch (const std::exception& e) {
        return HttpResponse::Text(std::string("server error: ") + e.what(), 500);
    }
}

namespace {

using Common::Serialization::JsonSerializer;

std::string SettingsJson(const ServerConfig& c) {
    Tessary::Application::GlobalSettings settings;
    settings.versionIos = c.versionIos;
    settings.versionAndroid = c.versionAndroid;
    return JsonSerializer::Serialize(settings);
}

std::string PurchasesJson(const ServerConfig& c) {
    auto list = std::make_shared<std::vector<std::string>>(c.purchases);
    return JsonSerializer::Serialize(Common::Serialization::List<std::string>(list));
}

std::string BalanceJson(const ServerConfig& c) {
    Tessary::Server::CurrencyData balance;
    // A code the codec cannot name is written as the configuration gives it.
    auto code = Common::Serialization::EnumFromName<Common::Economics::CurrencyCode>(c.balanceCurrency);
    if (!code) {
        nlohmann::ordered_json j;
        j["currencyCode"] = c.balanceCurrency;
        j["coins"] = c.balanceCoins;
        return j.dump(-1, ' ', true);
    }
    balance.currencyCode = *code;
    balance.coins = c.balanceCoins;
    return JsonSerializer::Serialize(balance);
}

nlohmann::ordered_json KnobsToJson(const Knobs& k) {
    nlohmann::ordered_json j;
    j["refuseUpgrades"] = k.refuseUpgrades;
    j["closeAfterAccept"] = k.closeAfterAccept;
    j["replyDelayMs"] = k.replyDelayMs;
    j["dropReplies"] = k.dropReplies;
    j["splitReplies"] = k.splitReplies;
    j["splitParts"] = k.splitParts;
    j["mergeReplies"] = k.mergeReplies;
    j["writeGapMs"] = k.writeGapMs;
    return j;
}

}  // namespace

void TestServer::Impl::RegisterBuiltIns() {
    actions["ping"] = [](ClientContext& c, const std::string&) { c.Reply("pong", ""); };
    actions["settingsRequest"] = [this](ClientContext& c, const std::string&) {
        std::string reply;
        {
            std::lock_guard lock(mutex);
            reply = SettingsJson(config);
        }
        c.Reply("settingsRequest", reply);
    };
    actions["purchasesRequest"] = [this](ClientContext& c, const std::string&) {
        std::string reply;
        {
            std::lock_guard lock(mutex);
            reply = PurchasesJson(config);
        }
        c.Reply("purchasesRequest", reply);
    };
    actions["balanceRequest"] = [this](ClientContext& c, const std::string&) {
        std::string reply;
        {
            std::lock_guard lock(mutex);
            reply = BalanceJson(config);
        }
        c.Reply("balanceRequest", reply);
    };

    adminRoutes[{"GET", "/admin/health"}] = [](const HttpRequest&) { return HttpResponse::Json("{\"ok\":true}"); };
    adminRoutes[{"GET", "/admin/record"}] = [this](const HttpRequest&) { return HttpResponse::Json(recorder.ToJson()); };
    adminRoutes[{"POST", "/admin/record/clear"}] = [this](const HttpRequest&) {
        recorder.Clear();
        return HttpResponse::Json("{\"ok\":true}");
    };
    adminRoutes[{"POST", "/admin/tokens"}] = [this](const HttpRequest& request) {
        auto body = nlohmann::json::parse(request.body.empty() ? "{}" : request.body, nullptr, false);
        if (body.is_discarded() || !body.is_object()) return HttpResponse::Text("bad body", 400);
        int userId = body.value("userId", 1);
        std::string token = owner.IssueToken(userId);
        nlohmann::ordered_json j;
        j["token"] = token;
        j["tag"] = TestServer::TokenTag(token);
        j["userId"] = userId;
        return HttpResponse::Json(j.dump());
    };
    adminRoutes[{"GET", "/admin/knobs"}] = [this](const HttpRequest&) {
        return HttpResponse::Json(KnobsToJson(owner.GetKnobs()).dump());
    };
    adminRoutes[{"POST", "/admin/knobs"}] = [this](const HttpRequest& request) {
        std::string error;
        bool ok = true;
        owner.UpdateKnobs([&](Knobs& k) { ok = ApplyKnobsJson(request.body, k, error); });
        if (!ok) return HttpResponse::Text(error, 400);
        return HttpResponse::Json(KnobsToJson(owner.GetKnobs()).dump());
    };
    adminRoutes[{"GET", "/admin/clients"}] = [this](const HttpRequest&) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const auto& c : owner.Clients()) {
            nlohmann::ordered_json j;
            j["id"] = c.id;
            j["channel"] = c.channel;
            j["userId"] = c.userId;
            j["tokenTag"] = c.tokenTag;
            list.push_back(j);
        }
        return HttpResponse::Json(list.dump());
    };
    adminRoutes[{"POST", "/admin/close-clients"}] = [this](const HttpRequest&) {
        owner.CloseAllClients();
        return HttpResponse::Json("{\"ok\":true}");
    };
    adminRoutes[{"POST", "/admin/send"}] = [this](const HttpRequest& request) {
        auto body = nlohmann::json::parse(request.body, nullptr, false);
        if (body.is_discarded() || !body.is_object() || !body.contains("client") || !body.contains("action"))
            return HttpResponse::Text("expected {\"client\":N,\"action\":...,\"data\":...}", 400);
        bool sent = owner.Send(body["client"].get<std::uint64_t>(), body["action"].get<std::string>(),
                               body.value("data", std::string()));
        return sent ? HttpResponse::Json("{\"ok\":true}") : HttpResponse::Text("no such client", 404);
    };
}

// ---- configuration ----

namespace {

template <typename T>
bool Read(const nlohmann::json& j, const char* key, T& out, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    try {
        out = it->get<T>();
        return true;
    } catch (const std::exception& e) {
        error = std::string("\"") + key + "\": " + e.what();
        return false;
    }
}

bool ReadKnobs(const nlohmann::json& j, Knobs& k, std::string& error) {
    return Read(j, "refuseUpgrades", k.refuseUpgrades, error) && Read(j, "closeAfterAccept", k.closeAfterAccept, error) &&
           Read(j, "replyDelayMs", k.replyDelayMs, error) && Read(j, "dropReplies", k.dropReplies, error) &&
           Read(j, "splitReplies", k.splitReplies, error) && Read(j, "splitParts", k.splitParts, error) &&
           Read(j, "mergeReplies", k.mergeReplies, error) && Read(j, "writeGapMs", k.writeGapMs, error);
}

}  // namespace

bool ApplyKnobsJson(const std::string& json, Knobs& knobs, std::string& error) {
    auto j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "knobs: not a JSON object";
        return false;
    }
    Knobs changed = knobs;
    if (!ReadKnobs(j, changed, error)) return false;
    knobs = changed;
    return true;
}

bool ApplyConfigJson(const std::string& json, ServerConfig& config, std::string& error) {
    auto j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "config: not a JSON object";
        return false;
    }
    ServerConfig c = config;
    bool ok = Read(j, "bindAddress", c.bindAddress, error) && Read(j, "tlsPort", c.tlsPort, error) &&
              Read(j, "tcpPort", c.tcpPort, error) && Read(j, "adminPort", c.adminPort, error) &&
              Read(j, "certificateHosts", c.certificateHosts, error) && Read(j, "caFile", c.caFile, error) &&
              Read(j, "recordFile", c.recordFile, error) && Read(j, "versionIos", c.versionIos, error) &&
              Read(j, "versionAndroid", c.versionAndroid, error) && Read(j, "purchases", c.purchases, error) &&
              Read(j, "balanceCurrency", c.balanceCurrency, error) && Read(j, "balanceCoins", c.balanceCoins, error) &&
              Read(j, "maxConnections", c.maxConnections, error) &&
              Read(j, "idleTimeoutSeconds", c.idleTimeoutSeconds, error) &&
              Read(j, "maxMessageBytes", c.maxMessageBytes, error) &&
              Read(j, "maxAcceptedConnections", c.maxAcceptedConnections, error);
    if (!ok) return false;
    if (auto it = j.find("knobs"); it != j.end()) {
        if (!it->is_object()) {
            error = "\"knobs\": not an object";
            return false;
        }
        if (!ReadKnobs(*it, c.knobs, error)) return false;
    }
    config = c;
    return true;
}

// ---- TestServer ----

void ClientContext::Reply(const std::string& action, const std::string& data) { server.Send(client.id, action, data); }

TestServer::TestServer(ServerConfig config) : impl(std::make_shared<Impl>(*this, std::move(config))) {
    impl->RegisterBuiltIns();
    // The administration server's interface texts; LocalizationTexts::Install again takes control.
    LocalizationTexts::Install(*this);
}

TestServer::~TestServer() { Stop(); }

void TestServer::Start() {
    Impl& d = *impl;
    if (d.running || d.stopped) throw std::runtime_error("the test server starts only once");
    Certificates certs = MakeCertificates(d.config.certificateHosts);
    if (d.config.caFile.empty()) {
        d.ownFolder = MakeTempFolder();
        d.caFile = (std::filesystem::path(d.ownFolder) / "ca.pem").string();
    } else {
        d.caFile = d.config.caFile;
    }
    WritePemFile(d.caFile, certs.caPem);
    d.tls.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                      asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 | asio::ssl::context::no_tlsv1_1);
    d.tls.use_certificate_chain(asio::buffer(certs.certPem));
    d.tls.use_private_key(asio::buffer(certs.keyPem), asio::ssl::context::pem);
    if (!d.config.recordFile.empty() && !d.recorder.OpenFile(d.config.recordFile))
        throw std::runtime_error("cannot write the record file " + d.config.recordFile);

    auto address = asio::ip::make_address(d.config.bindAddress);
    auto bind = [&](std::optional<tcp::acceptor>& acceptor, std::uint16_t port) {
        acceptor.emplace(d.io);
        tcp::endpoint endpoint(address, port);
        acceptor->open(endpoint.protocol());
        acceptor->set_option(asio::socket_base::reuse_address(true));
        boost::system::error_code ec;
        acceptor->bind(endpoint, ec);
        if (ec) throw std::runtime_error("cannot bind " + d.config.bindAddress + ":" + std::to_string(port) + ": " +
                                         ec.message());
        acceptor->listen(asio::socket_base::max_listen_connections);
        return acceptor->local_endpoint().port();
    };
    d.tlsPort = bind(d.tlsAcceptor, d.config.tlsPort);
    d.tcpPort = bind(d.tcpAcceptor, d.config.tcpPort);
    d.adminPort = bind(d.adminAcceptor, d.config.adminPort);

    d.running = true;
    d.StartAccepting(*d.tlsAcceptor, KIND_TLS);
    d.StartAccepting(*d.tcpAcceptor, KIND_TCP);
    d.StartAccepting(*d.adminAcceptor, KIND_ADMIN);
    d.guard.emplace(d.io.get_executor());
    d.thread = std::thread([&d] {
        for (;;) {
            try {
                d.io.run();
                return;
            } catch (const std::exception&) {
                // A failing handler ends only its own connection.
            }
        }
    });
}

void TestServer::Stop() {
    Impl& d = *impl;
    if (d.stopped) return;
    d.stopped = true;
    if (!d.ownFolder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(d.ownFolder, ignored);
    }
    if (!d.thread.joinable()) return;
    asio::post(d.io, [&d] {
        d.running = false;
        boost::system::error_code ignored;
        for (auto* acceptor : {&d.tlsAcceptor, &d.tcpAcceptor, &d.adminAcceptor})
            if (*acceptor) (*acceptor)->close(ignored);
        std::vector<std::shared_ptr<ClientSession>> open;
        {
            std::lock_guard lock(d.mutex);
            for (auto& [id, weak] : d.sessions)
                if (auto s = weak.lock()) open.push_back(s);
        }
        for (auto& s : open) s->Abort();
    });
    // Give close frames a moment to go out, then stop whatever is left.
    auto stopper = std::make_shared<asio::steady_timer>(d.io, std::chrono::milliseconds(100));
    stopper->async_wait([&d, stopper](boost::system::error_code) {
        d.guard.reset();
        d.io.stop();
    });
    d.thread.join();
}

std::string TestServer::Host() const { return impl->config.bindAddress; }
std::uint16_t TestServer::TlsPort() const { return impl->tlsPort; }
std::uint16_t TestServer::TcpPort() const { return impl->tcpPort; }
std::uint16_t TestServer::AdminPort() const { return impl->adminPort; }
std::string TestServer::CaFile() const { return impl->caFile; }

std::string TestServer::TlsAddress() const {
    std::string host = Host().find(':') != std::string::npos ? "[" + Host() + "]" : Host();
    return host + ":" + std::to_string(TlsPort());
}

std::string TestServer::StartLine() const {
    nlohmann::ordered_json j;
    j["host"] = Host();
    j["tlsPort"] = TlsPort();
    j["tcpPort"] = TcpPort();
    j["adminPort"] = AdminPort();
    j["caFile"] = CaFile();
    return "DOMINOES_TESTSERVER " + j.dump();
}

std::string TestServer::IssueToken(int userId) {
    std::string token = RandomHex(24);
    std::lock_guard lock(impl->mutex);
    impl->tokens[token] = userId;
    return token;
}

void TestServer::RevokeToken(const std::string& token) {
    std::lock_guard lock(impl->mutex);
    impl->tokens.erase(token);
}

std::optional<int> TestServer::TokenUser(const std::string& token) const {
    std::lock_guard lock(impl->mutex);
    auto it = impl->tokens.find(token);
    if (it == impl->tokens.end()) return std::nullopt;
    return it->second;
}

std::string TestServer::TokenTag(const std::string& token) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(token.data()), token.size(), digest);
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 6; ++i) {
        out.push_back(digits[digest[i] >> 4]);
        out.push_back(digits[digest[i] & 15]);
    }
    return out;
}

void TestServer::AddRoute(const std::string& method, const std::string& path, HttpHandler handler) {
    std::lock_guard lock(impl->mutex);
    impl->routes[{method, path}] = std::move(handler);
}

void TestServer::AddAdminRoute(const std::string& method, const std::string& path, HttpHandler handler) {
    std::lock_guard lock(impl->mutex);
    impl->adminRoutes[{method, path}] = std::move(handler);
}

void TestServer::OnAction(const std::string& action, ActionHandler handler) {
    std::lock_guard lock(impl->mutex);
    impl->actions[action] = std::move(handler);
}

std::vector<ClientInfo> TestServer::Clients() const {
    std::vector<ClientInfo> out;
    std::lock_guard lock(impl->mutex);
    for (const auto& [id, weak] : impl->sessions)
        if (auto s = weak.lock()) out.push_back(s->Info());
    return out;
}

bool TestServer::Send(std::uint64_t client, const std::string& action, const std::string& data) {
    auto session = impl->Find(client);
    if (!session) return false;
    asio::post(impl->io, [session, action, data] { session->SendEnvelope(action, data); });
    return true;
}

bool TestServer::SendRaw(std::uint64_t client, const std::vector<std::string>& pieces, int gapMs) {
    auto session = impl->Find(client);
    if (!session) return false;
    asio::post(impl->io, [session, pieces, gapMs] { session->SendRaw(pieces, gapMs); });
    return true;
}

bool TestServer::CloseClient(std::uint64_t client) {
    auto session = impl->Find(client);
    if (!session) return false;
    asio::post(impl->io, [session] { session->Close(); });
    return true;
}

void TestServer::CloseAllClients() {
    for (const auto& c : Clients()) CloseClient(c.id);
}

Knobs TestServer::GetKnobs() const {
    std::lock_guard lock(impl->mutex);
    return impl->config.knobs;
}

void TestServer::SetKnobs(const Knobs& knobs) {
    std::lock_guard lock(impl->mutex);
    impl->config.knobs = knobs;
}

void TestServer::UpdateKnobs(const std::function<void(Knobs&)>& change) {
    std::lock_guard lock(impl->mutex);
    change(impl->config.knobs);
}

void TestServer::SetVersions(const std::string& ios, const std::string& android) {
    std::lock_guard lock(impl->mutex);
    impl->config.versionIos = ios;
    impl->config.versionAndroid = android;
}

void TestServer::SetPurchases(const std::vector<std::string>& purchases) {
    std::lock_guard lock(impl->mutex);
    impl->config.purchases = purchases;
}

void TestServer::SetBalance(const std::string& currencyCode, int coins) {
    std::lock_guard lock(impl->mutex);
    impl->config.balanceCurrency = currencyCode;
    impl->config.balanceCoins = coins;
}

std::vector<RecordEntry> TestServer::Record() const { return impl->recorder.Entries(); }
std::string TestServer::RecordJson() const { return impl->recorder.ToJson(); }
void TestServer::ClearRecord() { impl->recorder.Clear(); }

bool TestServer::WaitForRecord(const std::function<bool(const std::vector<RecordEntry>&)>& done,
                               std::chrono::milliseconds timeout) const {
    return impl->recorder.WaitFor(done, timeout);
}

bool TestServer::WaitFor(const std::string& kind, const std::string& action, std::chrono::milliseconds timeout) const {
    return WaitForRecord(
        [&](const std::vector<RecordEntry>& entries) {
            return std::any_of(entries.begin(), entries.end(), [&](const RecordEntry& e) {
                return e.kind == kind && (action.empty() || e.action == action);
            });
        },
        timeout);
}

int TestServer::Count(const std::string& kind, const std::string& action) const {
    auto entries = Record();
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](const RecordEntry& e) {
        return e.kind == kind && (action.empty() || e.action == action);
    }));
}

}  // namespace testserver
