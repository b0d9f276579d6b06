/*
 * Serves canned HTTP replies to tests over real loopback sockets. The constructor opens a listener
 * and starts an accept thread, which hands each connection to a worker that handshakes if needed,
 * reads one request, records it, looks up the reply by target and closes. Reply tables, recorded
 * requests, client descriptors and workers are shared under one mutex, which is not held while a
 * worker waits or does network I/O. A byte written to the `wake` pipe ends every poll; the
 * destructor then joins the acceptor before the workers.
 */
#include "tests/support/LoopbackHttpServer.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <algorithm>
#include <cctype>
#include <csignal>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

// Defined here so that the header needs no OpenSSL types. SSL_CTX_free accepts null, so a context
// that was never created needs no check.
struct LoopbackHttpServer::Tls {
    SSL_CTX* context = nullptr;
    ~Tls() { SSL_CTX_free(context); }
};

namespace {

std::string ReasonOf(int status) {
    switch (status) {
        case 200: return "OK";
        case 201: return "Created";
        case 204: return "No Content";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

// Reads and writes one connection, over TLS or plain.
class Stream {
public:
    Stream(int fd, SSL* ssl) : fd(fd), ssl(ssl) {}
    // Sends the TLS closing message and frees the session, but leaves the descriptor open. Serve
    // closes that afterwards, so the Stream has to be destroyed first.
    ~Stream() {
        if (ssl != nullptr) {
            SSL_shutdown(ssl);
            SSL_free(ssl);
        }
    }
    // Both branches give the number of bytes read, or zero or less at the end of the stream or on
    // failure, so callers need a single test.
    long Read(char* buffer, int size) {
        if (ssl != nullptr) return SSL_read(ssl, buffer, size);
        return ::recv(fd, buffer, static_cast<std::size_t>(size), 0);
    }
    bool Write(const std::string& data) {
        std::size_t done = 0;
        while (done < data.size()) {
            // One call may take only part of the data, hence the running offset. MSG_NOSIGNAL
            // turns a vanished peer into an error return; SSL_write has no such flag, which is why
            // the constructor ignores SIGPIPE for the whole process.
            long n = ssl != nullptr ? SSL_write(ssl, data.data() + done, static_cast<int>(data.size() - done))
                                    : ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

private:
    int fd;
    SSL* ssl;
};

std::string Lower(std::string text) {
    // The parameter is unsigned char because tolower is undefined for negative values, which a
    // plain char above 127 can become.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Reads one request: head up to the blank line, then Content-Length bytes of body.
std::optional<ReceivedRequest> ReadRequest(Stream& stream) {
    std::string data;
    char chunk[4096];
    std::size_t headEnd;
    // The blank line may arrive split across two reads, so the whole buffer is searched again
    // after each one.
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
        long n = stream.Read(chunk, sizeof chunk);
        // Gives up once more than 1 << 20 = 1048576 bytes have gathered without a blank line.
        if (n <= 0 || data.size() > 1 << 20) return std::nullopt;
        data.append(chunk, static_cast<std::size_t>(n));
    }
    ReceivedRequest request;
    std::size_t lineEnd = data.find("\r\n");
    std::string line = data.substr(0, lineEnd);
    std::size_t space1 = line.find(' ');
    // With no first space, `space1 + 1` wraps to 0 and the search is still valid; the check below
    // then rejects the line.
    std::size_t space2 = line.find(' ', space1 + 1);
    if (space1 == std::string::npos || space2 == std::string::npos) return std::nullopt;
    request.method = line.substr(0, space1);
    // For "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, so 10 - 3 - 1 = 6 characters are taken
    // from index 4: "/a?b=1".
    request.target = line.substr(space1 + 1, space2 - space1 - 1);
    // The last header's line end is the one at `headEnd`, so `at` becomes `headEnd + 2` and the
    // loop stops. A request without headers starts there and never enters.
    for (std::size_t at = lineEnd + 2; at < headEnd;) {
        std::size_t end = data.find("\r\n", at);
        std::string header = data.substr(at, end - at);
        at = end + 2;
        std::size_t colon = header.find(':');
        if (colon == std::string::npos) continue;
        std::string value = header.substr(colon + 1);
        // A blank value has no non-space character, so erase receives npos and leaves it empty.
        value.erase(0, value.find_first_not_of(' '));
        // A repeated header keeps its last value.
        request.headers[Lower(header.substr(0, colon))] = value;
    }
    std::size_t length = 0;
    if (auto it = request.headers.find("content-length"); it != request.headers.end()) length = std::stoul(it->second);
    // The read that completed the head may have brought part of the body along; the loop fetches
    // only the rest.
    request.body = data.substr(headEnd + 4);
    while (request.body.size() < length) {
        long n = stream.Read(chunk, sizeof chunk);
        if (n <= 0) return std::nullopt;
        request.body.append(chunk, static_cast<std::size_t>(n));
    }
    // Drops bytes beyond the declared length. Without a Content-Length header the body ends up
    // empty.
    request.body.resize(length);
    return request;
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(Options options) : options(std::move(options)) {
    // A client that hangs up early must not kill the test program.
    std::signal(SIGPIPE, SIG_IGN);
    // The parameter hides the member and has been moved from, so the member is named through
    // `this`.
    if (this->options.tls) {
        tls = std::make_unique<Tls>();
        tls->context = SSL_CTX_new(TLS_server_method());
        BIO* certificate = BIO_new_mem_buf(this->options.tls->certificatePem.data(),
                                           static_cast<int>(this->options.tls->certificatePem.size()));
        BIO* key = BIO_new_mem_buf(this->options.tls->keyPem.data(), static_cast<int>(this->options.tls->keyPem.size()));
        X509* x509 = PEM_read_bio_X509(certificate, nullptr, nullptr, nullptr);
        EVP_PKEY* pkey = PEM_read_bio_PrivateKey(key, nullptr, nullptr, nullptr);
        bool ok = x509 != nullptr && pkey != nullptr && SSL_CTX_use_certificate(tls->context, x509) == 1 &&
                  SSL_CTX_use_PrivateKey(tls->context, pkey) == 1;
        // The context keeps its own references to both objects, so these are released on success
        // and failure alike; the free functions accept null.
        X509_free(x509);
        EVP_PKEY_free(pkey);
        BIO_free(certificate);
        BIO_free(key);
        if (!ok) throw std::runtime_error("loopback server: bad certificate or key");
    }
    if (::pipe(wake) != 0) throw std::runtime_error("loopback server: pipe");
    listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname below reads back which one.
    address.sin_port = 0;
    socklen_t size = sizeof address;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 64) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        throw std::runtime_error("loopback server: cannot listen");
    port = ntohs(address.sin_port);
    // Started last, because the thread uses the listener and the pipe at once.
    acceptor = std::thread([this] { AcceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    {
        // Flag and shutdowns share one lock, so no connection slips between them: it is either in
        // `clients` already or AcceptLoop sees `stopping` and closes it. The shutdown also wakes
        // workers blocked in a read.
        std::lock_guard lock(mutex);
        stopping = true;
        for (int fd : clients) ::shutdown(fd, SHUT_RDWR);
    }
    // Never read: every poller sees it until the end.
    [[maybe_unused]] auto written = ::write(wake[1], "x", 1);
    // Only the acceptor adds workers, so the list is final once it has been joined.
    acceptor.join();
    std::vector<std::thread> running;
    {
        std::lock_guard lock(mutex);
        // Workers take the mutex to finish, so joining them while holding it would deadlock. They
        // are moved out and joined unlocked.
        running.swap(workers);
    }
    for (auto& worker : running) worker.join();
    ::close(listener);
    ::close(wake[0]);
    ::close(wake[1]);
}

std::string LoopbackHttpServer::Url(const std::string& target, const std::string& host) const {
    return std::string(options.tls ? "https://" : "http://") + host + ":" + std::to_string(port) + target;
}

void LoopbackHttpServer::Reply(const std::string& target, CannedReply reply) {
    std::lock_guard lock(mutex);
    replies[target] = std::move(reply);
}

// A raw entry wins over a Reply entry for the same target, whichever was set first, because Serve
// tests it first.
void LoopbackHttpServer::ReplyRaw(const std::string& target, std::string bytes, bool bareClose) {
    std::lock_guard lock(mutex);
    rawReplies[target] = {std::move(bytes), bareClose};
}

std::vector<ReceivedRequest> LoopbackHttpServer::Requests() const {
    std::lock_guard lock(mutex);
    return requests;
}

int LoopbackHttpServer::Connections() const {
    std::lock_guard lock(mutex);
    return connections;
}

void LoopbackHttpServer::AcceptLoop() {
    for (;;) {
        pollfd fds[2] = {{listener, POLLIN, 0}, {wake[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) continue;
        // Checked before the listener, so connections still queued are not accepted once stopping
        // has begun.
        if (fds[1].revents != 0) return;
        int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard lock(mutex);
        if (stopping) {
            ::close(fd);
            return;
        }
        ++connections;
        clients.push_back(fd);
        workers.emplace_back([this, fd] { Serve(fd); });
    }
}

bool LoopbackHttpServer::WaitForStop(int fd, std::chrono::milliseconds limit) const {
    // Returns true when the server stops (or the client leaves) before the time is up.
    pollfd fds[2] = {{wake[0], POLLIN, 0}, {fd, POLLRDHUP, 0}};
    // A negative limit waits without a time limit. A timeout gives 0 and so false.
    int n = ::poll(fds, 2, limit.count() < 0 ? -1 : static_cast<int>(limit.count()));
    return n > 0;
}

void LoopbackHttpServer::Serve(int fd) {
    // Removes `fd` from `clients` and closes it under one lock; otherwise the destructor could
    // shut down a descriptor number already reused for something else.
    auto finish = [&] {
        std::lock_guard lock(mutex);
        clients.erase(std::remove(clients.begin(), clients.end(), fd), clients.end());
        ::close(fd);
    };
    if (options.stallHandshake) {
        WaitForStop(fd, std::chrono::milliseconds(-1));
        return finish();
    }
    SSL* ssl = nullptr;
    if (tls) {
        ssl = SSL_new(tls->context);
        SSL_set_fd(ssl, fd);
        if (SSL_accept(ssl) != 1) {
            // The client refused the certificate, or went away.
            SSL_free(ssl);
            ERR_clear_error();
            return finish();
        }
    }
    {
        // This block ends before finish(), so the Stream can still send its closing message on an
        // open socket.
        Stream stream(fd, ssl);
        auto request = ReadRequest(stream);
        if (request) {
            // Stands unless a table holds the target. Such unmatched requests are recorded too.
            CannedReply reply{404, "not found", {}, {}, false};
            std::optional<std::pair<std::string, bool>> raw;
            {
                // Replies are copied out, so a delayed or silent answer does not block other
                // workers or the test.
                std::lock_guard lock(mutex);
                requests.push_back(*request);
                if (auto it = replies.find(request->target); it != replies.end()) reply = it->second;
                if (auto it = rawReplies.find(request->target); it != rawReplies.end()) raw = it->second;
            }
            bool stopped = false;
            if (raw) {
                stream.Write(raw->first);
                // The TLS closing message that follows finds the socket shut.
                if (raw->second) ::shutdown(fd, SHUT_RDWR);
                // The raw bytes were the whole answer; this keeps the canned one from being sent
                // after them.
                stopped = true;
            } else if (reply.neverAnswer) {
                WaitForStop(fd, std::chrono::milliseconds(-1));
                stopped = true;
            } else if (reply.delay.count() > 0) {
                stopped = WaitForStop(fd, reply.delay);
            }
            if (!stopped) {
                std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + ReasonOf(reply.status) + "\r\n";
                head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n";
                for (const auto& [name, value] : reply.headers) head += name + ": " + value + "\r\n";
                stream.Write(head + "\r\n" + reply.body);
            }
        }
        ERR_clear_error();
    }
    finish();
}

}  // namespace testsupport
