#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

// What came back from one HTTP request.
struct HttpResponse {
    long status = 0;    // the reply's status code; 0 when no reply arrived
    std::string body;   // the reply's body; empty when no reply arrived
    std::string error;  // why no reply arrived (transport, TLS, time-out); empty when one did
};

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// The client's time limits, process-wide. The extra CA that is trusted beside the system's
// certificates is TlsTrust's setting, shared with the WebSocket transport.
struct HttpSettings {
    std::chrono::milliseconds connectTimeout{10000};  // name look-up, TCP and TLS handshakes
    std::chrono::milliseconds totalTimeout{30000};    // the whole request
};

class HttpRequest;

// HTTP/1.1 and HTTPS over Boost.Beast and OpenSSL (HttpTransfer). Certificates and host names are
// always verified (there is no way to turn that off), redirects are never followed (a 3xx reply is
// the result), only http and https are spoken, a reply over HttpTransfer::MAX_BODY_BYTES is an
// error. Blocking calls run on the calling thread; GetAsync runs the transfer on a worker thread
// and delivers the result on the main thread. Thread-safe.
class HttpClient {
public:
    static HttpSettings Settings();
    static void SetSettings(const HttpSettings& settings);

    // POSTs `body` with `headers` and waits for the reply.
    static HttpResponse Post(const std::string& url, const std::string& body, const HttpHeaders& headers);
    // POSTs a JSON body: Post with "Content-Type" "application/json".
    static HttpResponse PostJson(const std::string& url, const std::string& json);
    // GETs `url` and waits for the reply.
    static HttpResponse Get(const std::string& url);
    // GETs `url` on a worker thread; `done` runs on the main thread (at a MainThread::Drain) with
    // the result, unless the returned request was cancelled or destroyed first.
    static std::unique_ptr<HttpRequest> GetAsync(const std::string& url, std::function<void(const HttpResponse&)> done);
};

// One asynchronous request. Owns its worker thread: destroying it stops the transfer at once,
// waits for the thread, and guarantees the completion never runs. Main thread.
class HttpRequest {
public:
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // Stops the transfer; the completion will not run. Safe to call more than once.
    void Cancel();
    // Whether the completion has run (or was cancelled).
    bool Finished() const;

    struct State;

private:
    friend class HttpClient;
    HttpRequest() = default;

    std::shared_ptr<State> state;
    std::thread worker;
};

}  // namespace platform
