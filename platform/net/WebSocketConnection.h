#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class NetIo;

// One TLS WebSocket client connection ("wss://" only). Peer chain and host name are always
// verified (TlsTrust); extra request headers go on the opening handshake.
//
// Lives on the shared I/O thread: every callback is called there, in this order: Opened or
// OpenFailed; then Data for received bytes and Error for a failure of an open connection; then
// Closed once the open connection has ended. Connect, Send and Close may be called from any
// thread, and take effect in the order they were called: messages queued by a Send before a Close
// are written before the closing handshake starts (for at most FLUSH_TIMEOUT), a Send after it is
// dropped. Abandon() before dropping the owner: callbacks stop being called (one that already began
// may finish), so they should hold their owner weakly. Abandon never blocks.
class WebSocketConnection : public std::enable_shared_from_this<WebSocketConnection> {
public:
    enum class State { Idle, Connecting, Open, Closing, Closed };
    using Headers = std::vector<std::pair<std::string, std::string>>;
    // How long a Close waits for the messages queued before it to be written.
    static constexpr std::chrono::milliseconds FLUSH_TIMEOUT{1000};

    struct Callbacks {
        std::function<void()> Opened;
        std::function<void(const std::string& error)> OpenFailed;
        // Received bytes; `messageEnd` marks the last piece of one text message.
        std::function<void(std::string_view bytes, bool messageEnd)> Data;
        std::function<void(const std::string& error)> Error;
        std::function<void(int closeCode)> Closed;
    };

    // A connection on `io`, which the caller keeps longer than the connection. `chunkSize` 0
    // delivers each message whole; otherwise the bytes come in reads of at most that many bytes.
    static std::shared_ptr<WebSocketConnection> Create(NetIo& io, Callbacks callbacks, std::size_t chunkSize = 0);
    ~WebSocketConnection();

    // Starts opening `url` with `headers` on the handshake. Only once per connection object.
    void Connect(const std::string& url, Headers headers);
    // Queues one text message; dropped unless the connection is open.
    void Send(std::string text);
    // Writes what is queued, then starts the closing handshake (or gives up a connection still
    // opening).
    void Close(int code, std::string reason);
    // Drops the callbacks; see the class comment.
    void Abandon();

    State GetState() const { return state.load(); }
    bool IsOpen() const { return state.load() == State::Open; }

private:
    struct Impl;
    WebSocketConnection(NetIo& io, Callbacks callbacks, std::size_t chunkSize);
    void OnOpened();
    void ReadNext();
    void WriteNext();
    void StartClosingHandshake();
    void OnReadEnded(const std::string& error, bool cleanClose, int peerCode);

    std::atomic<State> state{State::Idle};
    std::unique_ptr<Impl> impl;
};

}  // namespace platform
