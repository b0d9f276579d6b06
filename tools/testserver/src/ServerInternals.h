#pragma once

// The test server's insides, shared by its source files: the server state, the client session
// base, and the entry points of the three kinds of connection (kept in files of their own so
// that no one file instantiates every Beast stream).
#include "tools/testserver/src/TestServer.h"
#include "tools/testserver/src/Envelope.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>
#include <openssl/rand.h>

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

namespace detail {

inline constexpr auto HANDSHAKE_TIMEOUT = std::chrono::seconds(10);
inline constexpr auto REQUEST_TIMEOUT = std::chrono::seconds(30);
inline constexpr int MAX_REQUESTS_PER_CONNECTION = 100;
inline constexpr int MAX_DELAY_MS = 60000;
inline constexpr auto MERGE_FLUSH = std::chrono::milliseconds(1000);

inline std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

inline int ClampDelay(int ms) { return std::clamp(ms, 0, MAX_DELAY_MS); }

inline std::string RandomHex(std::size_t bytes) {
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

inline std::string MakeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dominoes-testserver-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) throw std::runtime_error("cannot make a temp folder");
    return buffer.data();
}

}  // namespace detail

using namespace detail;

class ClientSession;
class AccountBook;
class GameService;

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

    std::function<void(const ClientInfo&)> closedHook;
    std::shared_ptr<AccountBook> book;
    std::shared_ptr<GameService> games;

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

    void SendRaw(const std::vector<std::string>& pieces, int gapMs, bool binary) {
        if (closed) return;
        EnqueuePieces(pieces, 0, ClampDelay(gapMs), binary);
    }

    // Closes once every queued write has gone out (at once when none is queued).
    void CloseWhenDrained() {
        if (closed) return;
        if (pending.empty() && !writing) return Close();
        closeWhenDrained = true;
    }

protected:
    // The bytes of one envelope write (TCP adds a line end).
    virtual std::string FrameEnvelope(const std::string& text) = 0;
    // The text of several envelopes in one write.
    virtual std::string FrameBurst(const std::vector<std::string>& texts) = 0;
    // Writes one piece; calls `done` when written (not at all when the connection failed).
    // `last` is false for the leading pieces of one split text (a WebSocket sends them as
    // fragments of one message; TCP just writes them). `binary` asks a WebSocket for a binary
    // message instead of a text one.
    virtual void WriteOne(const std::string& bytes, bool last, bool binary, std::function<void()> done) = 0;

    void EnqueuePieces(const std::vector<std::string>& pieces, int firstDelay, int gap, bool binary = false) {
        for (std::size_t i = 0; i < pieces.size(); ++i)
            Enqueue(pieces[i], i == 0 ? firstDelay : gap, i + 1 == pieces.size(), binary);
    }

    void FlushMerge(int delay) {
        mergeTimer.cancel();
        if (mergeBuffer.empty()) return;
        std::vector<std::string> texts;
        texts.swap(mergeBuffer);
        Enqueue(FrameBurst(texts), delay, true);
    }

    void Enqueue(std::string bytes, int delayMs, bool last, bool binary = false) {
        pending.push_back({std::move(bytes), delayMs, last, binary});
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
            if (closeWhenDrained && !closed) {
                closeWhenDrained = false;
                Close();
            }
            return;
        }
        writing = true;
        int delay = pending.front().delayMs;
        auto write = [self = shared_from_this()] {
            if (self->closed || self->pending.empty()) return;
            const Write& next = self->pending.front();
            self->WriteOne(next.bytes, next.last, next.binary, [self] {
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
        std::function<void(const ClientInfo&)> hook;
        {
            std::lock_guard lock(server.mutex);
            hook = server.closedHook;
        }
        if (hook && ready) hook(info);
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
        bool binary;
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
    bool closeWhenDrained = false;
};

enum { KIND_TLS = 0, KIND_TCP = 1, KIND_ADMIN = 2 };

// Starts a WebSocket client on a stream whose upgrade request was accepted.
void StartWebSocket(TestServer::Impl& server, ClientInfo info, beast::ssl_stream<beast::tcp_stream>&& stream,
                    http::request<http::string_body> request, std::atomic<int>& openCount);
// Starts a TCP envelope client.
void StartTcp(TestServer::Impl& server, ClientInfo info, tcp::socket socket, std::atomic<int>& openCount);
// Starts an HTTP connection: TLS (REST and the upgrade) or plain (admin).
void StartHttp(TestServer::Impl& server, tcp::socket socket, std::atomic<int>& openCount, bool tls);

}  // namespace testserver
