/*
 * Answers HTTP requests one after another on a single connection, over TLS or in plain, and can
 * turn a TLS connection into a WebSocket client. Control circles from ReadRequest to Handle to
 * Respond and back to ReadRequest while keep-alive holds; a failed read or write, or a reply
 * without keep-alive, leads to Shutdown. Each pending handler holds a shared pointer to the
 * session, which therefore lives exactly as long as some operation is outstanding. Upgrade leaves
 * this circle on success: it moves the stream out, after which the session must not touch it
 * again.
 */
#include "tools/testserver/src/ServerInternals.h"

#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket/rfc6455.hpp>

namespace testserver {

// One HTTP connection on the TLS port (REST and the "/ws" upgrade) or the admin port.
template <bool Tls>
class HttpSession : public std::enable_shared_from_this<HttpSession<Tls>> {
public:
    using Stream = std::conditional_t<Tls, beast::ssl_stream<beast::tcp_stream>, beast::tcp_stream>;

    HttpSession(TestServer::Impl& server, tcp::socket socket, std::atomic<int>& openCount)
        : server(server), stream(MakeStream(server, std::move(socket))), timer(server.io), openCount(openCount) {}
    ~HttpSession() {
        // After a handover the counter has gone along to StartWebSocket, so lowering it here as
        // well would count one connection out twice.
        if (!handedOver) --openCount;
    }

    // Needs a shared_ptr to own the session already, since shared_from_this throws otherwise;
    // StartHttp sees to that with make_shared.
    void Start() {
        auto self = this->shared_from_this();
        if constexpr (Tls) {
            beast::get_lowest_layer(stream).expires_after(HANDSHAKE_TIMEOUT);
            stream.async_handshake(asio::ssl::stream_base::server, [self](boost::system::error_code ec) {
                // Returning drops the last reference, and the destructor closes the socket. No TLS
                // shutdown is tried because no TLS session came about.
                if (ec) return;  // a client that gave up or refused our certificate
                self->ReadRequest();
            });
        } else {
            ReadRequest();
        }
    }

private:
    // The two stream types take different constructor arguments, and `if constexpr` compiles only
    // the fitting branch. The TLS stream also needs the server's context with its certificate.
    static Stream MakeStream(TestServer::Impl& server, tcp::socket socket) {
        if constexpr (Tls)
            return Stream(std::move(socket), server.tls);
        else
            return Stream(std::move(socket));
    }

    void ReadRequest() {
        // The count goes up before the test: with a limit of 100, the 100th request is still read
        // and the 101st call closes the connection.
        if (++requests > MAX_REQUESTS_PER_CONNECTION) return Shutdown();
        // A Beast parser serves one message only, so every request gets a fresh one. `buffer` is
        // kept instead, as it may already hold the first bytes of the next request.
        parser.emplace();
        // A larger body makes the read fail, which closes the connection without an HTTP answer.
        parser->body_limit(server.config.maxMessageBytes);
        beast::get_lowest_layer(stream).expires_after(REQUEST_TIMEOUT);
        http::async_read(stream, buffer, *parser, [self = this->shared_from_this()](boost::system::error_code ec,
                                                                                     std::size_t) {
            // A client that simply closes between two requests also ends up here, with an
            // end-of-stream error.
            if (ec) return self->Shutdown();
            self->Handle(self->parser->release());
        });
    }

    void Handle(http::request<http::string_body> request) {
        HttpRequest req;
        req.method = std::string(request.method_string());
        req.target = std::string(request.target());
        // "/a?b=1" gives "/a". Without a '?' find returns npos, and substr then takes the whole
        // target.
        req.path = req.target.substr(0, req.target.find('?'));
        // When a header name occurs more than once, the last value wins.
        for (const auto& field : request) req.headers[Lower(std::string(field.name_string()))] = std::string(field.value());
        req.body = request.body();

        if constexpr (Tls) {
            // Must come before routing, which would answer the upgrade like a plain request. The
            // admin port has no such branch, so there an upgrade request does go to Route.
            if (websocket::is_upgrade(request)) return Upgrade(std::move(request), req);
        }
        HttpResponse response = server.Route(!Tls, req);
        RecordEntry entry;
        entry.kind = "http";
        entry.channel = Tls ? "https" : "admin";
        entry.method = req.method;
        entry.path = req.path;
        entry.status = response.status;
        // Recorded before the reply is sent or its delay begins, so a client that has its answer
        // can rely on the entry being there.
        server.Add(std::move(entry));
        Respond(response, request.version(), request.keep_alive());
    }

    // Decides in a fixed order: wrong path 404, knob 503, unknown token 401, else 101. Whatever
    // the outcome, one "upgrade" entry is recorded before the client hears of it.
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
            // The knob is used up even when the token is unknown. With refuseUpgrades at 2, the
            // next two upgrades to "/ws" get 503 and the third is judged by its token.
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
        // Copied out because `entry` is moved away on the next line.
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
        // The deadline set for reading the request is still running and would otherwise cut off
        // the long-lived socket.
        beast::get_lowest_layer(stream).expires_never();
        // Set before the stream is moved, so that Shutdown and the destructor leave both the
        // stream and the count alone.
        handedOver = true;
        StartWebSocket(server, info, std::move(stream), std::move(request), openCount);
    }

    void Respond(const HttpResponse& response, unsigned version, bool keepAlive) {
        // Shared because async_write only refers to the message, which has to survive the delay
        // and the whole write.
        auto message = std::make_shared<http::response<http::string_body>>(static_cast<http::status>(response.status),
                                                                           version);
        message->set(http::field::server, "dominoes-testserver");
        message->set(http::field::content_type, response.contentType);
        message->keep_alive(keepAlive);
        message->body() = response.body;
        // Has to follow the body, as it derives Content-Length from it.
        message->prepare_payload();
        auto send = [self = this->shared_from_this(), message] {
            http::async_write(self->stream, *message, [self, message](boost::system::error_code ec, std::size_t) {
                if (ec || !message->keep_alive()) return self->Shutdown();
                self->ReadRequest();
            });
        };
        // Clamped to 0..60000: 90000 waits one minute, and a negative value sends at once.
        int delay = ClampDelay(response.delayMs);
        if (delay == 0) return send();
        timer.expires_after(std::chrono::milliseconds(delay));
        timer.async_wait([send](boost::system::error_code ec) {
            if (!ec) send();
        });
    }

    void Shutdown() {
        if (handedOver) return;
        // Bounds the TLS goodbye, since a peer that never answers it would keep the session alive.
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

// Turns the run-time flag into the template argument. The local pointer is gone on return; from
// then on the pending handler owns the session.
void StartHttp(TestServer::Impl& server, tcp::socket socket, std::atomic<int>& openCount, bool tls) {
    if (tls)
        std::make_shared<HttpSession<true>>(server, std::move(socket), openCount)->Start();
    else
        std::make_shared<HttpSession<false>>(server, std::move(socket), openCount)->Start();
}

}  // namespace testserver
