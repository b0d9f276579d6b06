#pragma once

#include "tests/support/TestCertificates.h"

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

// What the server answers on one path.
struct CannedReply {
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    std::chrono::milliseconds delay{0};  // waits this long before answering
    bool neverAnswer = false;            // reads the request and then says nothing until stopped
};

// One request as the server read it. Header names are lower-cased.
struct ReceivedRequest {
    std::string method;
    std::string target;
    std::map<std::string, std::string> headers;
    std::string body;
};

// A tiny HTTP/1.1 server on 127.0.0.1 and a port of its own, over TLS with a given certificate or
// over plain TCP, for tests of HTTP clients against real sockets. One request per connection; each
// connection on its own thread; everything stops and joins when it is destroyed. Paths it has no
// reply for get 404 "not found".
class LoopbackHttpServer {
public:
    struct Options {
        std::optional<TestCertificate> tls;  // plain HTTP when empty
        bool stallHandshake = false;         // accepts connections but never starts TLS or reads
    };

    explicit LoopbackHttpServer(Options options);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int Port() const { return port; }
    // "https://host:port" + target (or "http://..." without TLS).
    std::string Url(const std::string& target, const std::string& host = "127.0.0.1") const;

    // Answers requests for `target` (path and query, exactly) with `reply`.
    void Reply(const std::string& target, CannedReply reply);
    // Answers requests for `target` with `bytes` as they stand, then closes the connection (over
    // TLS with its closing message, or with `bareClose` without one, as a cut connection does):
    // for framings and faults that Reply does not build.
    void ReplyRaw(const std::string& target, std::string bytes, bool bareClose = false);
    // Every complete request read so far, oldest first.
    std::vector<ReceivedRequest> Requests() const;
    // Connections accepted so far (also those whose handshake failed).
    int Connections() const;

private:
    void AcceptLoop();
    void Serve(int fd);
    bool WaitForStop(int fd, std::chrono::milliseconds limit) const;

    Options options;
    struct Tls;
    std::unique_ptr<Tls> tls;
    int listener = -1;
    int port = 0;
    int wake[2] = {-1, -1};
    mutable std::mutex mutex;
    std::map<std::string, CannedReply> replies;
    std::map<std::string, std::pair<std::string, bool>> rawReplies;
    std::vector<ReceivedRequest> requests;
    std::vector<int> clients;
    std::vector<std::thread> workers;
    int connections = 0;
    bool stopping = false;
    std::thread acceptor;
};

}  // namespace testsupport
