/*
 * Performs one HTTP exchange as a chain of asynchronous operations driven from a single blocking
 * call. HttpTransfer owns the I/O context and passes it to an Exchange, which parses the address,
 * finds the endpoints, connects, shakes hands for https, sends the request and reads the reply.
 * The first step that fails ends the chain with a response that holds only an error text. Stopping
 * the context from another thread makes the current wait, and any later one, give up. Name
 * look-ups run on a detached thread, joined to the exchange only through the shared Lookup.
 */
#include "platform/net/HttpTransfer.h"

#include "engine/core/Log.h"
#include "platform/device/Device.h"
#include "platform/net/Endpoint.h"
#include "platform/net/TlsTrust.h"

#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl/error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

// A limit of zero or less means none; a connection still ends some day.
constexpr auto NO_CONNECT_LIMIT = std::chrono::minutes(5);
constexpr auto NO_TOTAL_LIMIT = std::chrono::hours(24);

// The status stays 0, which tells callers that no reply arrived.
HttpResponse Failure(std::string error) {
    HttpResponse response;
    response.error = std::move(error);
    return response;
}

// The answer of one name look-up, shared between the transfer and the thread that asks the
// resolver. getaddrinfo cannot be interrupted: a look-up that outlives its transfer finishes
// alone and its answer is dropped.
struct Lookup {
    explicit Lookup(asio::io_context::executor_type executor) : executor(std::move(executor)) {}
    asio::io_context::executor_type executor;
    std::mutex mutex;
    bool done = false;
    bool abandoned = false;  // the transfer has gone; its context must not be touched
    int status = 0;          // getaddrinfo's
    std::vector<tcp::endpoint> endpoints;
};

void Resolve(const std::shared_ptr<Lookup>& lookup, const std::string& host, const std::string& port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Without a socket type the resolver may list the same address once for each type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    int status = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &found);
    std::vector<tcp::endpoint> endpoints;
    for (addrinfo* at = found; status == 0 && at != nullptr; at = at->ai_next) {
        if (at->ai_family != AF_INET && at->ai_family != AF_INET6) continue;
        tcp::endpoint endpoint;
        // The size must be set before the copy: it is the length the socket calls are later given,
        // and it differs between IPv4 and IPv6.
        endpoint.resize(at->ai_addrlen);
        std::memcpy(endpoint.data(), at->ai_addr, at->ai_addrlen);
        endpoints.push_back(endpoint);
    }
    if (found != nullptr) ::freeaddrinfo(found);
    // The flag, the answer and the wake-up share one lock. The transfer sets `abandoned` under the
    // same lock before it leaves, so the post can only reach a context that still exists.
    std::lock_guard lock(lookup->mutex);
    lookup->done = true;
    lookup->status = status;
    lookup->endpoints = std::move(endpoints);
    // Wakes the transfer's wait; it reads the answer itself.
    if (!lookup->abandoned) asio::post(lookup->executor, [] {});
}

// The reason OpenSSL gave for refusing the peer, or the handshake's own error.
std::string TlsFailure(SSL* ssl, const boost::system::error_code& ec, const std::string& host) {
    // The verdict stays X509_V_OK when the handshake failed for a reason other than the
    // certificate, such as no common protocol version; then the error code has the better
    // explanation. A mismatch has two codes, one for names and one for numeric addresses.
    long verdict = SSL_get_verify_result(ssl);
    if (verdict == X509_V_ERR_HOSTNAME_MISMATCH || verdict == X509_V_ERR_IP_ADDRESS_MISMATCH)
        return "TLS: the server's certificate does not match the host name " + host;
    if (verdict != X509_V_OK) return std::string("TLS: certificate problem: ") + X509_verify_cert_error_string(verdict);
    return "TLS: " + ec.message();
}

// Tells whether the error comes from Beast's HTTP parser. The code `bad_version` serves only to
// reach the category, which all of its errors share, the size limits and early closing included,
// so ReadFailure has to test for those first.
bool IsHttpError(const boost::system::error_code& ec) {
    return ec.category() == http::make_error_code(http::error::bad_version).category();
}

// One exchange, step by step. Every step starts one asynchronous operation and runs the context
// until it completes, so the limits and a Stop reach each of them.
class Exchange {
public:
    Exchange(asio::io_context& context, const HttpTransfer::Request& request, const HttpSettings& limits)
        : context(context), request(request), started(Clock::now()) {
        auto total = limits.totalTimeout.count() > 0 ? limits.totalTimeout : NO_TOTAL_LIMIT;
        auto connect = limits.connectTimeout.count() > 0 ? limits.connectTimeout : NO_CONNECT_LIMIT;
        // Both deadlines are fixed points counted from construction, so look-up, connection and
        // handshake share one connect limit instead of each getting a fresh one.
        totalDeadline = started + total;
        // The total limit caps the connect limit: with 10000 ms to connect but 5000 ms in total,
        // connecting ends at 5000.
        connectDeadline = std::min(totalDeadline, started + connect);
    }

    HttpResponse Run() {
        auto parsed = ParseHttpUrl(request.url);
        // The address itself stays out of the text: its query may be a player's words.
        if (!parsed) return Failure("The address is not a well-formed http or https URL");
        address = *parsed;

        std::shared_ptr<asio::ssl::context> tls;
        if (address.tls) {
            std::string error;
            tls = TlsTrust::MakeClientContext(error);
            if (!error.empty()) return Failure(error);
        }

        std::vector<tcp::endpoint> endpoints;
        if (auto failure = FindEndpoints(endpoints)) return Failure(*failure);

        if (tls) {
            beast::ssl_stream<beast::tcp_stream> stream(context, *tls);
            std::string error;
            // This has to be in place before the handshake, because the certificate is verified
            // during it.
            if (!TlsTrust::ArmHostCheck(stream.native_handle(), address.endpoint.host, error)) return Failure(error);
            return Over(stream, endpoints);
        }
        beast::tcp_stream stream(context);
        return Over(stream, endpoints);
    }

private:
    static constexpr const char* STOPPED = "The request was cancelled";

    // Runs the context until the operation that `start` begins completes; empty when the
    // transfer was stopped first.
    template <typename Start>
    std::optional<boost::system::error_code> Wait(Start&& start) {
        // The handler writes to these locals by reference. That holds even when Wait leaves early,
        // because a stopped context runs no more handlers.
        boost::system::error_code result;
        bool done = false;
        start([&result, &done](boost::system::error_code ec, auto&&...) {
            result = ec;
            done = true;
        });
        // One run_one is not enough: it may run a leftover handler of an earlier step, such as the
        // cancelled look-up timer. Since the work guard keeps the context from running dry, 0
        // means that it was stopped.
        while (!done)
            if (context.run_one() == 0) return std::nullopt;
        return result;
    }

    std::string TimedOut() const {
        auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count();
        // Tells which limit ran out. With the defaults, a connection that hangs reads "Connection
        // timed out after" about 10000 milliseconds; a reply that stalls reads "Operation timed
        // out after" about 30000.
        bool total = Clock::now() >= totalDeadline;
        return engine::Format("{0} timed out after {1} milliseconds", total ? "Operation" : "Connection",
                              std::to_string(elapsed));
    }

    // The addresses to try, from the URL itself or a look-up within the connect limit; the
    // reason when there are none.
    std::optional<std::string> FindEndpoints(std::vector<tcp::endpoint>& endpoints) {
        const auto& [host, port] = address.endpoint;
        boost::system::error_code ec;
        // A numeric address needs no look-up. IPv6 has already lost its brackets in SplitHostPort,
        // as make_address expects.
        auto literal = asio::ip::make_address(host, ec);
        if (!ec) {
            // The conversion cannot throw or overflow: ParseHttpUrl lets through only one to five
            // digits up to 65535.
            endpoints.emplace_back(literal, static_cast<unsigned short>(std::stoi(port)));
            return std::nullopt;
        }
        auto lookup = std::make_shared<Lookup>(context.get_executor());
        // The thread gets its own copies of host and port, since it may outlive this exchange.
        std::thread([lookup, host, port] { Resolve(lookup, host, port); }).detach();
        // Shared rather than a local, because destroying the timer only queues its cancelled
        // handler, which then runs in a later step after this function has returned.
        auto expired = std::make_shared<bool>(false);
        asio::steady_timer timer(context, connectDeadline);
        timer.async_wait([expired](boost::system::error_code ec) { *expired = !ec; });
        bool stopped = false;
        for (;;) {
            {
                std::lock_guard lock(lookup->mutex);
                if (lookup->done || *expired || stopped) {
                    // Set in the same locked section that decides to leave, so the resolver thread
                    // either has posted already or will not post at all.
                    lookup->abandoned = true;
                    break;
                }
            }
            // Sleeps until the resolver's empty post, the timer or a Stop; the loop then looks
            // again at what has changed.
            stopped = context.run_one() == 0;
        }
        if (stopped) return STOPPED;
        if (!lookup->done) return TimedOut() + " while looking up " + host;
        if (lookup->status != 0) return "Cannot resolve " + host + ": " + ::gai_strerror(lookup->status);
        // The look-up can succeed and still leave nothing, because Resolve keeps only IPv4 and
        // IPv6 entries.
        if (lookup->endpoints.empty()) return "Cannot resolve " + host + ": no address";
        endpoints = lookup->endpoints;
        return std::nullopt;
    }

    // Carries the exchange from the connection to the reply, for plain and TLS streams alike. The
    // deadlines are set on the lowest layer, the TCP stream, and so also cover the operations of a
    // TLS stream above it.
    template <typename Stream>
    HttpResponse Over(Stream& stream, const std::vector<tcp::endpoint>& endpoints) {
        auto& socket = beast::get_lowest_layer(stream);
        socket.expires_at(connectDeadline);
        // Tries the endpoints in order until one accepts; the single deadline covers all the
        // attempts together.
        auto connected = Wait([&](auto handler) { socket.async_connect(endpoints, std::move(handler)); });
        if (!connected) return Failure(STOPPED);
        if (*connected == beast::error::timeout) return Failure(TimedOut());
        if (*connected)
            return Failure(engine::Format("Cannot connect to {0} port {1}: {2}", address.endpoint.host,
                                          address.endpoint.port, connected->message()));
        // A request and its reply are a few small writes each: none of them may wait for an
        // acknowledgement.
        boost::system::error_code ignored;
        socket.socket().set_option(tcp::no_delay(true), ignored);

        // Decided at compile time because a plain TCP stream has no async_handshake and the branch
        // would not compile for it.
        if constexpr (!std::is_same_v<Stream, beast::tcp_stream>) {
            socket.expires_at(connectDeadline);
            auto shaken = Wait([&](auto handler) { stream.async_handshake(asio::ssl::stream_base::client, std::move(handler)); });
            if (!shaken) return Failure(STOPPED);
            if (*shaken == beast::error::timeout) return Failure(TimedOut());
            if (*shaken) return Failure(TlsFailure(stream.native_handle(), *shaken, address.endpoint.host));
        }

        // The 11 is Beast's notation for HTTP/1.1.
        http::request<http::string_body> message{request.post ? http::verb::post : http::verb::get, address.target, 11};
        message.set(http::field::host, address.HostHeader());
        message.set(http::field::user_agent, "dominoes/" + Device::ApplicationVersion());
        message.set(http::field::accept, "*/*");
        // Comes after the client's own fields because `set` replaces: a caller's "User-Agent"
        // takes the place of the one above, and of two entries with the same name the last one
        // stays.
        for (const auto& [name, value] : request.headers) message.set(name, value);
        if (request.post) message.body() = request.body;
        // Derives Content-Length from the body, so the body must be in place by now.
        message.prepare_payload();

        // The connection stands, so from here only the total limit counts.
        socket.expires_at(totalDeadline);
        auto sent = Wait([&](auto handler) { http::async_write(stream, message, std::move(handler)); });
        if (!sent) return Failure(STOPPED);
        if (*sent == beast::error::timeout) return Failure(TimedOut());
        if (*sent) return Failure("Cannot send the request: " + sent->message());

        return ReadReply(stream);
    }

    template <typename Stream>
    HttpResponse ReadReply(Stream& stream) {
        auto& socket = beast::get_lowest_layer(stream);
        // Kept outside the loop: a read may take in bytes beyond an interim reply, and those are
        // the start of the real one.
        beast::flat_buffer buffer;
        for (;;) {
            // A parser reads a single message, so each round needs a new one.
            http::response_parser<http::string_body> parser;
            parser.header_limit(static_cast<std::uint32_t>(HttpTransfer::MAX_HEAD_BYTES));
            parser.body_limit(HttpTransfer::MAX_BODY_BYTES);
            // The deadline is absolute, so a server that keeps sending interim replies does not
            // gain time.
            socket.expires_at(totalDeadline);
            auto read = Wait([&](auto handler) { http::async_read(stream, buffer, parser, std::move(handler)); });
            if (!read) return Failure(STOPPED);
            // A copy, because put_eof stores its own verdict in it: success when the body is
            // whole. A reply with a Content-Length of 100 that breaks off after 60 bytes does not
            // need the end of the connection, so it keeps its error.
            boost::system::error_code ec = *read;
            // A body that ends with the connection is whole when the connection ends, with the
            // TLS closing message or (as many servers do) without it.
            if (ec == asio::ssl::error::stream_truncated && parser.is_header_done() && parser.need_eof())
                parser.put_eof(ec);
            if (ec) return Failure(ReadFailure(ec, parser.got_some()));
            auto& reply = parser.get();
            // An interim reply ("100 Continue") is followed by the real one.
            if (reply.result_int() / 100 == 1 && reply.result() != http::status::switching_protocols) continue;
            HttpResponse response;
            response.status = reply.result_int();
            response.body = std::move(reply.body());
            return response;
        }
    }

    std::string ReadFailure(const boost::system::error_code& ec, bool gotSome) const {
        if (ec == beast::error::timeout) return TimedOut();
        // The limit is shown in whole units of 1024 * 1024 bytes: 16777216 >> 20 is 16.
        if (ec == http::error::body_limit)
            return engine::Format("The reply is larger than {0} MB", std::to_string(HttpTransfer::MAX_BODY_BYTES >> 20));
        if (ec == http::error::header_limit) return "The reply's header is too long";
        bool closed = ec == http::error::end_of_stream || ec == http::error::partial_message ||
                      ec == asio::ssl::error::stream_truncated || ec == asio::error::eof ||
                      ec == asio::error::connection_reset;
        // `gotSome` separates a reply that broke off from a server that closed without sending a
        // byte.
        if (closed) return gotSome ? "The connection closed before the reply was complete" : "Empty reply from the server";
        if (IsHttpError(ec)) return "The reply is not well-formed HTTP: " + ec.message();
        return "Cannot read the reply: " + ec.message();
    }

    asio::io_context& context;
    // Borrowed from the HttpTransfer, like the context; the Exchange is a temporary inside its Run
    // and does not outlive them.
    const HttpTransfer::Request& request;
    Clock::time_point started;
    Clock::time_point connectDeadline;
    Clock::time_point totalDeadline;
    HttpAddress address;
};

}  // namespace

// `busy` takes its executor from `context`, so `context` must stay declared before it in the
// class.
HttpTransfer::HttpTransfer(Request request, HttpSettings limits)
    : request(std::move(request)), limits(limits), busy(context.get_executor()) {}

HttpTransfer::~HttpTransfer() { busy.reset(); }

HttpResponse HttpTransfer::Run() {
    // Exceptions become an ordinary error response here; one that escaped on the worker thread of
    // GetAsync would end the process.
    try {
        return Exchange(context, request, limits).Run();
    } catch (const std::exception& e) {
        // A header field too long for a message, or no memory for one.
        return Failure(std::string("Cannot make the request: ") + e.what());
    }
}

// The context stays stopped because nothing restarts it. A Stop that comes before Run therefore
// still counts: the first wait returns at once.
void HttpTransfer::Stop() { context.stop(); }

}  // namespace platform
