#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// One plain TCP client connection: small-packet delay (Nagle) off, 8192-byte socket buffers,
// reads of at most 256 bytes. Lives on the shared I/O thread: callbacks are called there, in this
// order: Connected or ConnectFailed; then Data for each read; then at most one Ended when an open
// connection fails or the peer closes it (a Close of our own ends it silently). Connect, Send and
// Close may be called from any thread, and take effect in the order they were called: bytes
// queued by a Send before a Close are written before the socket closes (for at most
// FLUSH_TIMEOUT), a Send after it is dropped. Abandon() as for WebSocketConnection.
class NetIo;

class TcpConnection : public std::enable_shared_from_this<TcpConnection> {
public:
    enum class State { Idle, Connecting, Open, Closed };
    static constexpr int BUFFER_SIZE = 8192;
    static constexpr std::size_t READ_SIZE = 256;
    // How long a Close waits for the bytes queued before it to be written.
    static constexpr std::chrono::milliseconds FLUSH_TIMEOUT{1000};

    struct Callbacks {
        std::function<void()> Connected;
        std::function<void(const std::string& error)> ConnectFailed;
        std::function<void(std::string_view bytes)> Data;
        // The reason the open connection ended ("End of file" when the peer closed it).
        std::function<void(const std::string& reason)> Ended;
    };

    // A connection on `io`, which the caller keeps longer than the connection.
    static std::shared_ptr<TcpConnection> Create(NetIo& io, Callbacks callbacks);
    ~TcpConnection();

    // Starts connecting to host:port. Only once per connection object.
    void Connect(const std::string& host, const std::string& port);
    // Queues the bytes for writing; dropped unless the connection is open.
    void Send(std::string bytes);
    // Writes what is queued, then closes the socket; no Ended follows.
    void Close();
    void Abandon();

    State GetState() const { return state.load(); }
    bool IsOpen() const { return state.load() == State::Open; }

private:
    struct Impl;
    TcpConnection(NetIo& io, Callbacks callbacks);
    void ReadNext();
    void WriteNext();
    void End(const std::string& reason);
    void FinishClose();

    std::atomic<State> state{State::Idle};
    std::unique_ptr<Impl> impl;
};

}  // namespace platform
