#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class NetIo;
class WebSocketConnection;
}  // namespace platform

namespace testsupport {

// One envelope a wire client received, with when it arrived.
struct WireEnvelope {
    std::string action;
    std::string data;
    std::chrono::steady_clock::time_point at;
};

// A game client reduced to the wire: one TLS WebSocket to the test server's "/ws" with a token,
// envelopes out, every envelope in kept in order. No engine, no scenes: what tests of the server
// drive directly. Thread-safe; the socket's callbacks run on the platform's I/O thread.
class WireClient {
public:
    // `address` "host:port" of the TLS port; the server's CA must be trusted (TlsTrust).
    WireClient(std::string address, std::string token);
    ~WireClient();
    WireClient(const WireClient&) = delete;
    WireClient& operator=(const WireClient&) = delete;

    // Opens the socket; false when it did not open within `timeout`.
    bool Open(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    void Send(const std::string& action, const std::string& data = "");
    // Closes the socket (a close handshake) and waits for it to end.
    void Close();
    bool IsOpen() const;

    // Every envelope received so far.
    std::vector<WireEnvelope> Received() const;
    std::size_t Count() const;
    // The first envelope of `action` at index `from` or later, waiting up to `timeout`; its index
    // is put in `index` when given.
    std::optional<WireEnvelope> WaitFor(const std::string& action, std::chrono::milliseconds timeout = std::chrono::seconds(10),
                                        std::size_t from = 0, std::size_t* index = nullptr);
    // Waits until `done` holds for the received envelopes.
    bool WaitUntil(const std::function<bool(const std::vector<WireEnvelope>&)>& done,
                   std::chrono::milliseconds timeout = std::chrono::seconds(10));

private:
    // What the socket's callbacks write. Shared with them, because a callback that already began
    // on the I/O thread may still be running when the client is destroyed.
    struct Inbox {
        mutable std::mutex mutex;
        std::condition_variable changed;
        std::vector<WireEnvelope> envelopes;
        bool opened = false;
        bool ended = false;
        void OnText(std::string text);
    };

    std::string address;
    std::string token;
    std::shared_ptr<platform::NetIo> io;
    std::shared_ptr<platform::WebSocketConnection> socket;
    std::shared_ptr<Inbox> inbox = std::make_shared<Inbox>();
};

}  // namespace testsupport
