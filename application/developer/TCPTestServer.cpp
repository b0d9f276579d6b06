/*
 * Accepts socket clients on a background thread and relays the texts they send to the whole client
 * list as JSON. StartServer creates a Core, whose Listen opens the port and starts the thread that
 * runs the io_context; from then on the accept, read and write handlers start the next operation
 * themselves until an error or a close ends the chain. Sessions are worked on by that thread,
 * while the client list is shared with the main thread under a mutex. Log lines travel back by
 * being posted to the main thread.
 */
#include "application/developer/TCPTestServer.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/ProcessState.h"
#include "foundation/serialization/JsonSerializer.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

namespace Tessary::Application {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

std::atomic<int>& MaxId() {
    // Atomic because the server's thread counts up while MAX_ID may be read elsewhere. The
    // initialiser runs once, so the reset hook is registered once.
    static std::atomic<int> id = [] {
        engine::ProcessState::AddResetHook("TCPTestServer.MAX_ID", [] { MaxId() = 0; });
        return 0;
    }();
    return id;
}

// Bytes as ASCII: every byte beyond 127 reads as '?'.
std::string AsciiText(const char* bytes, std::size_t size) {
    std::string text(bytes, size);
    for (char& c : text)
        if (static_cast<unsigned char>(c) > 127) c = '?';
    return text;
}

// Milliseconds from 1970-01-01 00:00 UTC to now, with a fraction.
std::string MillisecondsSinceEpoch() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    double ms = std::chrono::duration<double, std::milli>(now).count();
    // Room to spare: present-day values take 13 digits, a point and three decimals.
    char text[48];
    std::snprintf(text, sizeof text, "%.3f", ms);
    return text;
}

// Without a space, find returns npos and substr takes the whole text: "!ping 7" and "!ping" both
// give "!ping". Only a space ends the word; a line break stays part of it.
std::string FirstWord(const std::string& command) { return command.substr(0, command.find(' ')); }

// More than this many bytes waiting for one client means it stopped reading.
constexpr std::size_t MAX_QUEUED_BYTES = 1 << 20;

}  // namespace

int TCPTestServer::ClientData::MAX_ID() { return MaxId().load(); }

// One connection. Lives on the server's thread: every member is touched only there, except
// `open`, which any thread may read.
struct TCPTestServer::Session : std::enable_shared_from_this<TCPTestServer::Session> {
    explicit Session(tcp::socket socket) : socket(std::move(socket)) {}

    tcp::socket socket;
    // Filled by one read at a time; the next read starts only after the handler has copied the
    // bytes out.
    std::array<char, READ_SIZE> buffer{};
    // Writes go out one after another, in the order they were asked for.
    std::deque<std::string> outgoing;
    // The total size of the texts in `outgoing`, including the one being written.
    std::size_t queuedBytes = 0;
    std::atomic<bool> open{true};

    // Makes pending reads and writes end with an error. Repeating it does no harm, since errors
    // from a socket already closed are ignored.
    void Close() {
        open = false;
        boost::system::error_code ignored;
        socket.shutdown(tcp::socket::shutdown_both, ignored);
        socket.close(ignored);
    }
};

// The listener, the client list and the thread they run on. The client list is also read by
// the main thread (Clients), so it is kept under `mutex`.
struct TCPTestServer::Core : std::enable_shared_from_this<TCPTestServer::Core> {
    using LogLine = std::function<void(std::string)>;

    explicit Core(LogLine log) : acceptor(io), log(std::move(log)) {}

    // Declared before the acceptor and the client list, whose sockets are bound to it, so that it
    // is destroyed after them.
    asio::io_context io;
    tcp::acceptor acceptor;
    std::thread tcpListenerThread;
    // Cleared by the server's thread when accepting ends, and read by the main thread through
    // IsConnected.
    std::atomic<bool> listening{false};
    int port = 0;
    LogLine log;
    mutable std::mutex mutex;
    std::vector<ConnectedClient> connectedClients;

    // Each step runs only if the ones before it succeeded, so the first error is the one logged;
    // an address that does not parse skips them all.
    bool Listen(const std::string& address, int requestedPort) {
        boost::system::error_code error;
        auto ip = asio::ip::make_address(address, error);
        tcp::endpoint endpoint(ip, static_cast<unsigned short>(requestedPort));
        if (!error) acceptor.open(endpoint.protocol(), error);
        // On POSIX systems this lets the port be bound again soon after a stop, while old
        // connections linger in TIME_WAIT.
        if (!error) acceptor.set_option(tcp::acceptor::reuse_address(true), error);
        if (!error) acceptor.bind(endpoint, error);
        // Here the number is the backlog of connections waiting to be accepted; HandleClientWorker
        // applies the limit on clients.
        if (!error) acceptor.listen(MAX_CLIENTS, error);
        if (error) {
            log("SocketException " + error.message());
            boost::system::error_code ignored;
            acceptor.close(ignored);
            return false;
        }
        // Asked of the socket, because a requested port of 0 has been replaced by the system's
        // choice.
        port = acceptor.local_endpoint().port();
        listening = true;
        log("Server is listening on " + address + ":" + std::to_string(port));
        // The first accept is pending before the thread starts, because run returns at once when
        // the io_context has no work.
        ListenerWorker();
        // The thread borrows the core: Stop joins it before the core can go.
        tcpListenerThread = std::thread([this] { io.run(); });
        return true;
    }

    // Closes the listener and the connections on the server's thread; every operation then ends
    // with an error and starts no other, so the thread runs out of work and is joined.
    void Stop() {
        // Not joinable means that Listen never started the thread or that an earlier Stop joined
        // it.
        if (!tcpListenerThread.joinable()) return;
        listening = false;
        asio::post(io, [self = shared_from_this()] {
            boost::system::error_code ignored;
            self->acceptor.close(ignored);
            std::lock_guard lock(self->mutex);
            for (auto& client : self->connectedClients) client.Client->Close();
        });
        // Joined before the mutex is taken: the posted handler locks it too, so waiting here with
        // it held would deadlock.
        tcpListenerThread.join();
        std::lock_guard lock(mutex);
        connectedClients.clear();
    }

    // Keeps one accept pending at a time, and its handler holds the core alive. After an error it
    // is not started again, so the server no longer listens, but clients already connected are
    // still served.
    void ListenerWorker() {
        acceptor.async_accept([self = shared_from_this()](boost::system::error_code error, tcp::socket socket) {
            if (error) {
                if (error != asio::error::operation_aborted) self->log("SocketException " + error.message());
                self->listening = false;
                return;
            }
            self->HandleClientWorker(std::move(socket));
            self->ListenerWorker();
        });
    }

    // Counts open sessions rather than list entries, because a closed client can stay listed until
    // a send to it fails.
    int OpenClients() const {
        std::lock_guard lock(mutex);
        return static_cast<int>(std::count_if(connectedClients.begin(), connectedClients.end(),
                                              [](const ConnectedClient& c) { return c.Client->open.load(); }));
    }

    void HandleClientWorker(tcp::socket socket) {
        boost::system::error_code error;
        // A peer that has already gone may have no remote endpoint; it is logged as "?".
        auto remote = socket.remote_endpoint(error);
        std::string address = error ? "?" : remote.address().to_string() + ":" + std::to_string(remote.port());
        // With 16 clients open, the next connection is accepted only to be closed, and uses up no
        // ID.
        if (OpenClients() >= MAX_CLIENTS) {
            log("Refused " + address + ": " + std::to_string(MAX_CLIENTS) + " clients are connected");
            socket.close(error);
            return;
        }
        // The count starts at 0, so the first client gets ID 1 and the name "User1".
        int id = ++MaxId();
        ConnectedClient client{ClientData{id, "User" + std::to_string(id)},
                               std::make_shared<Session>(std::move(socket))};
        {
            // The lock ends with this block, because DispatchMessage below takes the same mutex
            // and std::mutex cannot be locked twice by one thread.
            std::lock_guard lock(mutex);
            connectedClients.push_back(client);
        }
        log(engine::Format("{0} has Connected as {1}", address, *client.clientData.Name));
        // The newcomer is listed by now, so it receives this message too and learns its own ID and
        // name from it.
        DispatchMessage(ServerMessage{client.clientData, "Client Connected"});
        Read(client);
    }

    // Waits for one chunk of bytes and is called again once that chunk is handled. The handler's
    // copy of the client keeps the session, and with it the buffer, alive while the read is
    // pending.
    void Read(const ConnectedClient& client) {
        auto session = client.Client;
        session->socket.async_read_some(
            asio::buffer(session->buffer),
            [self = shared_from_this(), client](boost::system::error_code error, std::size_t size) {
                auto& session = *client.Client;
                // End of stream and an abort are ordinary endings and go unlogged, as does an
                // error on a session already closed on this side.
                if (error || size == 0) {
                    if (error && error != asio::error::eof && error != asio::error::operation_aborted && session.open)
                        self->log(error.message());
                    // The connection is released; the client stays listed until a send to it fails.
                    session.Close();
                    return;
                }
                // TCP keeps no message borders: two quick sends may arrive as one text, and a text
                // of 1500 bytes takes at least two reads of up to 1024.
                std::string text = AsciiText(session.buffer.data(), size);
                if (text.starts_with("!")) {
                    self->ProcessMessage(client, text);
                } else {
                    self->DispatchMessage(ServerMessage{client.clientData, text});
                }
                // A "!disconnect" or an overfull send queue may have closed the session while the
                // text was handled; it is then not read again.
                if (session.open) self->Read(client);
            });
    }

    // Replies go to the sender alone and repeat the command: "!ping 7" returns as "!ping 7 "
    // followed by the milliseconds.
    void ProcessMessage(const ConnectedClient& client, const std::string& command) {
        std::string word = FirstWord(command);
        if (word == "!disconnect") {
            client.Client->Close();
            log(engine::Format("{0} has Disconnected", *client.clientData.Name));
            // Taken off the list at once, so no later broadcast reports this client as lost. The
            // caller's copy of the client still holds the session.
            Remove(client.Client);
        } else if (word == "!ping") {
            SendMessage(client, ServerMessage{client.clientData, command + " " + MillisecondsSinceEpoch()});
        } else {
            SendMessage(client, ServerMessage{client.clientData, "Unknown Command '" + command + "'"});
        }
    }

    void DispatchMessage(const ServerMessage& message) {
        std::vector<ConnectedClient> clients;
        {
            // The loop works on a copy, so Remove can change the list and lock the mutex while the
            // sends go on.
            std::lock_guard lock(mutex);
            clients = connectedClients;
        }
        for (const auto& client : clients) {
            if (SendMessage(client, message)) continue;
            log(engine::Format("Lost connection with {0}", *client.clientData.Name));
            Remove(client.Client);
        }
    }

    // Queues the message's text for the client; false when its connection is gone.
    bool SendMessage(const ConnectedClient& client, const ServerMessage& message) {
        auto session = client.Client;
        if (!session || !session->open || !session->socket.is_open()) return false;
        std::string text;
        try {
            text = Common::Serialization::JsonSerializer::Serialize(message);
        } catch (const std::exception& e) {
            log(std::string("Socket exception: ") + e.what());
            return false;
        }
        // Counts the waiting bytes plus the new text: with 1048000 waiting, 600 more would pass
        // the limit of 1048576, so the client is closed instead of the queue growing.
        if (session->queuedBytes + text.size() > MAX_QUEUED_BYTES) {
            session->Close();
            return false;
        }
        session->queuedBytes += text.size();
        session->outgoing.push_back(std::move(text));
        // A size of 1 means no write was running, so one is started here. Otherwise the running
        // write's handler gets to this text in turn; overlapping async_write calls on one socket
        // could mix their bytes.
        if (session->outgoing.size() == 1) WriteNext(client);
        return true;
    }

    void WriteNext(const ConnectedClient& client) {
        auto session = client.Client;
        // async_write borrows the text rather than copying it, so it stays at the front until the
        // handler runs. Texts pushed behind it meanwhile do not move it, as push_back on a deque
        // keeps references valid.
        asio::async_write(session->socket, asio::buffer(session->outgoing.front()),
                          [self = shared_from_this(), client](boost::system::error_code error, std::size_t) {
                              auto& session = *client.Client;
                              if (error) {
                                  if (error != asio::error::operation_aborted)
                                      self->log("Socket exception: " + error.message());
                                  // The failed write no longer uses the front text, so the whole
                                  // queue can go, and the byte count with it.
                                  session.outgoing.clear();
                                  session.queuedBytes = 0;
                                  session.Close();
                                  return;
                              }
                              // Subtracted before the pop, while the text's size can still be
                              // read.
                              session.queuedBytes -= session.outgoing.front().size();
                              session.outgoing.pop_front();
                              if (!session.outgoing.empty()) self->WriteNext(client);
                          });
    }

    // Compares session pointers, so removing a session that is no longer listed changes nothing.
    void Remove(const std::shared_ptr<Session>& session) {
        std::lock_guard lock(mutex);
        std::erase_if(connectedClients, [&](const ConnectedClient& c) { return c.Client == session; });
    }
};

TCPTestServer::TCPTestServer() = default;

// Covers a component destroyed without OnDestroyed; after an earlier stop there is no core and the
// call returns at once.
TCPTestServer::~TCPTestServer() { StopServer(); }

void TCPTestServer::StartServer() {
    if (IsConnected()) return;
    // A core whose accept failed no longer listens but still has its thread and perhaps clients;
    // these are ended before a new core takes its place.
    StopServer();
    // A posted line may run after the component is gone, so the weak pointer is tested before
    // OnLog is touched.
    std::weak_ptr<bool> owner = alive;
    auto log = [this, owner](std::string line) {
        engine::MainThread::Post([this, owner, line = std::move(line)] {
            if (owner.lock()) OnLog.Raise(line);
        });
    };
    core = std::make_shared<Core>(std::move(log));
    // Listen has logged the reason for a failure; without a core the next StartServer begins
    // afresh.
    if (!core->Listen(IPAddress, Port)) core.reset();
}

void TCPTestServer::StopServer() {
    if (!core) return;
    core->Stop();
    core.reset();
}

bool TCPTestServer::IsConnected() const { return core && core->listening; }

int TCPTestServer::ListeningPort() const { return IsConnected() ? core->port : 0; }

// Copies the data under the lock, so the result stays valid while clients come and go. A client
// whose connection has closed may still be included until a send to it fails.
std::vector<TCPTestServer::ClientData> TCPTestServer::Clients() const {
    std::vector<ClientData> clients;
    if (!core) return clients;
    std::lock_guard lock(core->mutex);
    for (const auto& c : core->connectedClients) clients.push_back(c.clientData);
    return clients;
}

void TCPTestServer::OnDestroyed() { StopServer(); }

}  // namespace Tessary::Application
