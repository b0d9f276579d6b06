/*
 * Runs the HTTP client against real servers on loopback, over TLS with a test certificate
 * authority and over plain TCP. The calling thread is bound as the main thread, so blocking calls
 * return their response directly, while asynchronous ones deliver theirs only when the test drains
 * the main thread. One rule runs through the cases: an HTTP status such as 404 or 500 is a normal
 * response with an empty error, whereas a transport failure has an error text, status 0 and no
 * body. Certificates, timeouts, cancellation, reply framing and size limits are each tested from
 * both sides or by the way they fail.
 */
#include "platform/net/HttpClient.h"

#include "engine/core/MainThread.h"
#include "engine/core/ProcessState.h"
#include "platform/device/Device.h"
#include "platform/net/HttpTransfer.h"
#include "platform/net/TlsTrust.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using platform::HttpClient;
using platform::HttpResponse;
using platform::HttpSettings;
using platform::HttpTransfer;
using testsupport::CannedReply;
using testsupport::LoopbackHttpServer;
using namespace std::chrono_literals;

// Worded "Connection timed out ..." or "Operation timed out ...", as the limit that ran out.
bool IsTimeout(const std::string& error) {
    return error.find("timed out") != std::string::npos || error.find("timeout") != std::string::npos;
}

class HttpClientTest : public ::testing::Test {
protected:
    // Binds this thread as the main thread for the asynchronous tests and trusts the fixture's own
    // authority, without which the loopback certificates would not verify. The certificate is
    // written before its path is handed over.
    void SetUp() override {
        engine::ProcessState::Reset();
        engine::MainThread::Bind();
        ca.WriteCertificate(caFile);
        platform::TlsTrust::SetExtraCaFile(caFile.string());
    }
    void TearDown() override {
        engine::MainThread::Reset();
        engine::ProcessState::Reset();
    }

    // Options for a normal TLS server whose certificate covers the given names and addresses. The
    // second option, false here, makes the handshake stall when true.
    LoopbackHttpServer::Options Tls(const std::vector<std::string>& dns, const std::vector<std::string>& ips) {
        return {ca.Issue(dns, ips), false};
    }
    // Each case's raw reply (`bytes`, closed bare or not) fetched from a TLS and a plain server on
    // loopback, each fetch's response handed to `check`.
    template <typename Case, std::size_t N, typename Check>
    void ForEachRawReply(const Case (&cases)[N], Check check) {
        // The certificate names only the loopback address, which is the host used in the fetched
        // URLs.
        LoopbackHttpServer secure(Tls({}, {"127.0.0.1"}));
        LoopbackHttpServer plain({std::nullopt, false});
        for (auto* server : {&secure, &plain}) {
            for (const auto& c : cases) {
                // The case's index in the array is its path, "/0", "/1" and so on, so the replies
                // on one server never overwrite each other.
                std::string target = std::string("/") + std::to_string(&c - cases);
                server->ReplyRaw(target, c.bytes, c.bareClose);
                check(c, HttpClient::Get(server->Url(target)), server->Url(target));
            }
        }
    }
    // Starts from default settings, so anything other than the two limits keeps its default value.
    void SetTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds total) {
        HttpSettings settings;
        settings.connectTimeout = connect;
        settings.totalTimeout = total;
        HttpClient::SetSettings(settings);
    }

    testsupport::TestCa ca;
    testsupport::TempFolder folder;
    // Initialized from `folder`, so it must stay declared after it.
    std::filesystem::path caFile = folder.Path() / "ca.pem";
};

TEST_F(HttpClientTest, StatusAndBodyComeBackAsTheServerSentThem) {
    LoopbackHttpServer server(Tls({"localhost"}, {"127.0.0.1"}));
    struct Case {
        std::string target;
        CannedReply reply;
    };
    // Error statuses keep their bodies, as the 401 shows. The 200000-byte body is far more than a
    // single read is likely to bring, so it also tests that the pieces are joined.
    const Case cases[] = {
        {"/ok", {200, "hello", {}, {}, false}},
        {"/empty", {200, "", {}, {}, false}},
        {"/refused", {401, "\"wrong password\"", {}, {}, false}},
        {"/broken", {500, std::string(200000, 'b'), {}, {}, false}},
    };
    for (const auto& c : cases) server.Reply(c.target, c.reply);
    for (const auto& c : cases) {
        HttpResponse response = HttpClient::Get(server.Url(c.target));
        EXPECT_EQ(response.error, "") << c.target;
        EXPECT_EQ(response.status, c.reply.status) << c.target;
        EXPECT_EQ(response.body, c.reply.body) << c.target;
    }
    // A path with no registered reply gets a 404 from the server, which is an answer and not a
    // transport error.
    HttpResponse missing = HttpClient::Get(server.Url("/nowhere"));
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.error, "");
}

TEST_F(HttpClientTest, JsonPostsCarryTheirBodyAndContentType) {
    LoopbackHttpServer server(Tls({"localhost"}, {"127.0.0.1"}));
    server.Reply("/api/auth/guest", {200, "{\"id\":1}", {}, {}, false});
    // One body with escaped quotes and one of about 50 KB: the first shows that the text is sent
    // untouched, the second that size does not change how it is sent.
    const std::string small = "{\"deviceId\":\"a\\\"b\"}";
    const std::string large = "{\"text\":\"" + std::string(50000, 'x') + "\"}";
    for (const auto& body : {small, large}) {
        HttpResponse response = HttpClient::PostJson(server.Url("/api/auth/guest"), body);
        EXPECT_EQ(response.error, "");
        EXPECT_EQ(response.status, 200);
        EXPECT_EQ(response.body, "{\"id\":1}");
    }
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(requests[i].method, "POST");
        EXPECT_EQ(requests[i].headers["content-type"], "application/json");
        EXPECT_EQ(requests[i].body, i == 0 ? small : large);
        // No "Expect: 100-continue", which some clients add to large posts and which makes them
        // wait for an interim reply before sending the body.
        EXPECT_EQ(requests[i].headers.count("expect"), 0u);
    }
}

TEST_F(HttpClientTest, RedirectsAreNotFollowed) {
    LoopbackHttpServer server(Tls({"localhost"}, {"127.0.0.1"}));
    server.Reply("/moved", {302, "moved", {{"Location", server.Url("/ok")}}, {}, false});
    server.Reply("/ok", {200, "followed", {}, {}, false});
    HttpResponse response = HttpClient::Get(server.Url("/moved"));
    EXPECT_EQ(response.status, 302);
    EXPECT_EQ(response.body, "moved");
    // A single request proves that the Location was not fetched; the caller gets the 302 itself.
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(HttpClientTest, CertificatesThatDoNotVerifyAreRefused) {
    // A second authority that the client is never told about.
    testsupport::TestCa stranger("Somebody Else");
    struct Case {
        const char* what;
        LoopbackHttpServer::Options options;
        std::string host;
        bool trustExtraCa;
        std::string reason;
    };
    // Each row breaks one thing: the signer is unknown, the certificate names another host or
    // address, or the right authority is not configured. The reason tells trust failures from name
    // mismatches.
    Case cases[] = {
        {"signed by an unknown CA", {stranger.Issue({"localhost"}, {"127.0.0.1"}), false}, "127.0.0.1", true, "certificate problem"},
        {"for another host name", Tls({"wrong.example"}, {}), "127.0.0.1", true, "host name"},
        {"for another address", Tls({}, {"127.0.0.2"}), "127.0.0.1", true, "host name"},
        {"without the extra CA", Tls({"localhost"}, {"127.0.0.1"}), "127.0.0.1", false, "certificate problem"},
    };
    for (auto& c : cases) {
        // An empty path turns the extra authority off, leaving the fixture's certificate with no
        // known signer.
        platform::TlsTrust::SetExtraCaFile(c.trustExtraCa ? caFile.string() : "");
        LoopbackHttpServer server(c.options);
        server.Reply("/ok", {200, "should not arrive", {}, {}, false});
        HttpResponse response = HttpClient::PostJson(server.Url("/ok", c.host), "{\"password\":\"x\"}");
        EXPECT_NE(response.error.find(c.reason), std::string::npos) << c.what << ": " << response.error;
        EXPECT_EQ(response.status, 0) << c.what;
        EXPECT_EQ(response.body, "") << c.what;
        // One connection but no request: the handshake was tried and given up before the body with
        // the password was sent.
        EXPECT_TRUE(server.Requests().empty()) << c.what;
        EXPECT_EQ(server.Connections(), 1) << c.what;
    }
}

TEST_F(HttpClientTest, AnUnreadableCaFileIsATransportError) {
    platform::TlsTrust::SetExtraCaFile((folder.Path() / "missing.pem").string());
    LoopbackHttpServer server(Tls({"localhost"}, {"127.0.0.1"}));
    HttpResponse response = HttpClient::Get(server.Url("/ok"));
    EXPECT_NE(response.error.find("CA file"), std::string::npos) << response.error;
    // The CA file is loaded before connecting, so a bad path fails without the server seeing a
    // connection, and there is no fallback to other trust settings.
    EXPECT_EQ(server.Connections(), 0);
}

TEST_F(HttpClientTest, AHandshakeThatNeverCompletesHitsTheConnectTimeout) {
    // The total limit is 20 s and the check below allows 10 s, so only the 200 ms connect limit
    // can end the request in time. This shows that the limit covers the TLS handshake and not just
    // the TCP connection.
    SetTimeouts(200ms, 20s);
    LoopbackHttpServer server({ca.Issue({}, {"127.0.0.1"}), true});
    auto start = std::chrono::steady_clock::now();
    HttpResponse response = HttpClient::Get(server.Url("/ok"));
    auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(IsTimeout(response.error)) << response.error;
    EXPECT_EQ(response.status, 0);
    EXPECT_LT(elapsed, 10s);
}

TEST_F(HttpClientTest, AServerThatNeverAnswersHitsTheTotalTimeout) {
    // The limits are the other way round here: connecting succeeds well within 5 s, and the silent
    // server is then cut off by the total limit of 1 s.
    SetTimeouts(5s, 1s);
    LoopbackHttpServer server(Tls({}, {"127.0.0.1"}));
    server.Reply("/silent", {200, "", {}, {}, true});
    auto start = std::chrono::steady_clock::now();
    HttpResponse response = HttpClient::PostJson(server.Url("/silent"), "{}");
    auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(IsTimeout(response.error)) << response.error;
    EXPECT_EQ(response.status, 0);
    // The lower bound shows that the client really waited and did not fail early; it is a little
    // under 1 s to allow for timer differences.
    EXPECT_GE(elapsed, 900ms);
    EXPECT_LT(elapsed, 10s);
}

TEST_F(HttpClientTest, ASlowAnswerWithinTheLimitsArrives) {
    SetTimeouts(5s, 10s);
    LoopbackHttpServer server(Tls({}, {"127.0.0.1"}));
    // The reply is held back for 150 ms, well inside both limits.
    server.Reply("/slow", {200, "late", {}, 150ms, false});
    HttpResponse response = HttpClient::Get(server.Url("/slow"));
    EXPECT_EQ(response.error, "");
    EXPECT_EQ(response.body, "late");
}

TEST_F(HttpClientTest, PlainHttpWorksAndOtherSchemesAndDeadPortsFail) {
    LoopbackHttpServer server({std::nullopt, false});
    server.Reply("/api/admin/localization", {200, "id,en\n", {}, {}, false});
    HttpResponse plain = HttpClient::Get(server.Url("/api/admin/localization"));
    EXPECT_EQ(plain.error, "");
    EXPECT_EQ(plain.body, "id,en\n");

    // A port that was free a moment ago: nothing listens there.
    int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zero-initialized, so the port is 0 and the system picks a free one on bind. getsockname then
    // writes the chosen port back in network byte order, which is why it goes through ntohs below.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(probe);
    std::string dead = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";

    // A refused connection, unsupported schemes and text that is no URL all end in the same shape:
    // an error, status 0 and no body.
    for (const std::string& url : {dead, std::string("file:///etc/hostname"), std::string("ftp://127.0.0.1/"),
                                   std::string("not a url")}) {
        HttpResponse response = HttpClient::Get(url);
        EXPECT_NE(response.error, "") << url;
        EXPECT_EQ(response.status, 0) << url;
        EXPECT_EQ(response.body, "") << url;
    }
}

// Drains the main thread until `done` or the time is up.
bool DrainUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
    // Completions run inside Drain on this thread, so the wait has to keep draining and not just
    // sleep.
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        engine::MainThread::Drain();
        std::this_thread::sleep_for(2ms);
    }
    // Asked once more, so a completion from the last drain still counts even if the deadline has
    // passed.
    return done();
}

TEST_F(HttpClientTest, AnAsynchronousGetCompletesOnTheMainThread) {
    LoopbackHttpServer server(Tls({}, {"127.0.0.1"}));
    server.Reply("/texts", {200, "id,en\nID_YES,Yes\n", {}, 50ms, false});
    std::optional<HttpResponse> result;
    bool onMain = false;
    auto request = HttpClient::GetAsync(server.Url("/texts"), [&](const HttpResponse& response) {
        onMain = engine::MainThread::IsMainThread();
        result = response;
    });
    // Nothing arrives between drains.
    std::this_thread::sleep_for(200ms);
    // The reply is delayed by only 50 ms and 200 ms have gone by, but without a drain the
    // completion must not have run on another thread.
    EXPECT_FALSE(result);
    ASSERT_TRUE(DrainUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(onMain);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->body, "id,en\nID_YES,Yes\n");
    EXPECT_TRUE(request->Finished());
}

TEST_F(HttpClientTest, AnAsynchronousFailureIsDeliveredToo) {
    testsupport::TestCa stranger("Somebody Else");
    LoopbackHttpServer server({stranger.Issue({}, {"127.0.0.1"}), false});
    std::optional<HttpResponse> result;
    // The unknown signer makes the handshake fail, and the completion must still be called, or a
    // caller would wait forever.
    auto request = HttpClient::GetAsync(server.Url("/texts"), [&](const HttpResponse& response) { result = response; });
    ASSERT_TRUE(DrainUntil([&] { return result.has_value(); }));
    EXPECT_NE(result->error, "");
}

TEST_F(HttpClientTest, DestroyingAnAsynchronousRequestStopsItAndItsCompletion) {
    LoopbackHttpServer server(Tls({}, {"127.0.0.1"}));
    server.Reply("/silent", {200, "", {}, {}, true});
    // Declared before the requests, so it outlives them while their completions hold a reference
    // to it.
    bool called = false;
    auto request = HttpClient::GetAsync(server.Url("/silent"), [&](const HttpResponse&) { called = true; });
    // Waits until the server has read the request, so the reset below hits a transfer that is
    // waiting for its reply.
    ASSERT_TRUE(DrainUntil([&] { return server.Requests().size() == 1; }));
    auto start = std::chrono::steady_clock::now();
    request.reset();
    // The server never answers, so a quick return shows that destruction interrupts the transfer
    // and does not wait for it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    engine::MainThread::Drain();
    EXPECT_FALSE(called);

    // Cancelled after the reply was posted but before the drain: still never called.
    server.Reply("/fast", {200, "x", {}, {}, false});
    auto second = HttpClient::GetAsync(server.Url("/fast"), [&](const HttpResponse&) { called = true; });
    // Sleeps without draining, since a drain could deliver the completion this test wants to
    // cancel. The count is 2 because the silent request was the first.
    for (int i = 0; i < 500 && server.Requests().size() < 2; ++i) std::this_thread::sleep_for(5ms);
    // Gives the reply time to travel back and be queued for the main thread.
    std::this_thread::sleep_for(100ms);
    second->Cancel();
    engine::MainThread::Drain();
    EXPECT_FALSE(called);
    // A cancelled request counts as finished even though its completion never ran.
    EXPECT_TRUE(second->Finished());
}

// Start of a successful raw reply. Each case adds its own headers and the blank line, so a lone
// "\r\n" after it means no headers at all.
const std::string HEAD_OK = "HTTP/1.1 200 OK\r\n";

TEST_F(HttpClientTest, RequestsCarryTheAgentTheHostAndTheirLength) {
    LoopbackHttpServer server(Tls({}, {"127.0.0.1"}));
    server.Reply("/hello", {200, "hi", {}, {}, false});
    EXPECT_EQ(HttpClient::Post(server.Url("/hello"), "", {{"X-Name", "ann"}}).status, 200);
    // The part after "#" is for the client only, so the server must see "/hello" for both
    // requests.
    EXPECT_EQ(HttpClient::Get(server.Url("/hello#only-for-the-reader")).status, 200);
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    for (auto& request : requests) {
        EXPECT_EQ(request.target, "/hello");
        EXPECT_EQ(request.headers["user-agent"], "dominoes/" + platform::Device::ApplicationVersion());
        // The port is part of the header because the server listens on one that is not the https
        // default.
        EXPECT_EQ(request.headers["host"], "127.0.0.1:" + std::to_string(server.Port()));
    }
    EXPECT_EQ(requests[0].method, "POST");
    // A post with an empty body still states a length of 0, while the get below states none.
    EXPECT_EQ(requests[0].headers["content-length"], "0");
    EXPECT_EQ(requests[0].headers["x-name"], "ann");
    EXPECT_EQ(requests[1].method, "GET");
    EXPECT_EQ(requests[1].headers.count("content-length"), 0u);
}

// Framings a server may choose, over TLS (closing with or without the TLS closing message) and
// over plain TCP.
TEST_F(HttpClientTest, RepliesInEveryFramingArriveWhole) {
    struct Case {
        const char* what;
        std::string bytes;
        bool bareClose;
        long status;
        std::string body;
    };
    // In the chunked reply, sizes 5 and 6 give "hello" and " world", and the ";note=x" extension
    // is skipped. With neither a length nor chunks, the body runs until the close, and a bare
    // close counts as its end too. The 100 reply is passed over for the one after it. A length of
    // 3 takes "abc" from "abcdef" and ignores the rest.
    const Case cases[] = {
        {"chunked", HEAD_OK + "Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n6;note=x\r\n world\r\n0\r\n\r\n", false, 200,
         "hello world"},
        {"ended by the close", HEAD_OK + "Content-Type: text/csv\r\n\r\nid,en\nID_YES,Yes\n", false, 200, "id,en\nID_YES,Yes\n"},
        {"ended by a bare close", HEAD_OK + "\r\nid,en\n", true, 200, "id,en\n"},
        {"after an interim reply", "HTTP/1.1 100 Continue\r\n\r\n" + HEAD_OK + "Content-Length: 2\r\n\r\nok", false, 200, "ok"},
        {"without a body", "HTTP/1.1 204 No Content\r\n\r\n", false, 204, ""},
        {"with a length and more after it", HEAD_OK + "Content-Length: 3\r\n\r\nabcdef", false, 200, "abc"},
    };
    // The URL is part of the message because the same case runs over TLS and over plain TCP.
    ForEachRawReply(cases, [](const Case& c, const HttpResponse& response, const std::string& url) {
        EXPECT_EQ(response.error, "") << c.what << " " << url;
        EXPECT_EQ(response.status, c.status) << c.what;
        EXPECT_EQ(response.body, c.body) << c.what;
    });
}

TEST_F(HttpClientTest, BrokenOrOversizedRepliesAreErrors) {
    struct Case {
        const char* what;
        std::string bytes;
        bool bareClose;
        std::string error;
    };
    // One byte over the limit. The reply carries only three bytes of body, so the refusal has to
    // come from the declared length and not from counting what arrives.
    const std::string tooLarge = std::to_string(HttpTransfer::MAX_BODY_BYTES + 1);
    // A missing end is an error only where the framing promises more: 100 bytes announced and ten
    // or so sent, or a chunk size of "10", which is hexadecimal for 16, followed by three bytes.
    // The last head holds a filler as long as the whole head limit, so the status line and header
    // name push it over.
    const Case cases[] = {
        {"nothing at all", "", false, "Empty reply"},
        {"nothing, cut", "", true, "Empty reply"},
        {"a short body", HEAD_OK + "Content-Length: 100\r\n\r\nonly ten b", false, "closed before the reply was complete"},
        {"a short body, cut", HEAD_OK + "Content-Length: 100\r\n\r\nonly ten b", true, "closed before the reply was complete"},
        {"an unfinished chunk", HEAD_OK + "Transfer-Encoding: chunked\r\n\r\n10\r\nabc", true,
         "closed before the reply was complete"},
        {"a head cut short", "HTTP/1.1 200 OK\r\nContent-Le", false, "closed before the reply was complete"},
        {"another protocol", "SSH-2.0-OpenSSH_9.2\r\n\r\n", false, "not well-formed HTTP"},
        {"a bad chunk size", HEAD_OK + "Transfer-Encoding: chunked\r\n\r\nzz\r\nabc\r\n0\r\n\r\n", false, "not well-formed HTTP"},
        {"a length over the limit", HEAD_OK + "Content-Length: " + tooLarge + "\r\n\r\nabc", false, "larger than 16 MB"},
        {"a head without end", HEAD_OK + "X-Filler: " + std::string(HttpTransfer::MAX_HEAD_BYTES, 'f'), false,
         "header is too long"},
    };
    // Status and partial body are dropped even when a 200 line was already read, so a caller
    // cannot mistake a cut reply for a complete one.
    ForEachRawReply(cases, [](const Case& c, const HttpResponse& response, const std::string&) {
        EXPECT_NE(response.error.find(c.error), std::string::npos) << c.what << ": " << response.error;
        EXPECT_EQ(response.status, 0) << c.what;
        EXPECT_EQ(response.body, "") << c.what;
    });
}

TEST_F(HttpClientTest, ABodyThatOutgrowsTheLimitIsCutOff) {
    LoopbackHttpServer server({std::nullopt, false});
    // No length is announced here, so the limit can only be enforced by counting bytes as they
    // arrive.
    server.ReplyRaw("/texts", HEAD_OK + "\r\n" + std::string(HttpTransfer::MAX_BODY_BYTES + 1, 't'));
    // Exactly at the limit is still accepted, which makes the limit inclusive.
    server.ReplyRaw("/fits", HEAD_OK + "\r\n" + std::string(HttpTransfer::MAX_BODY_BYTES, 't'));
    HttpResponse over = HttpClient::Get(server.Url("/texts"));
    EXPECT_NE(over.error.find("larger than 16 MB"), std::string::npos) << over.error;
    EXPECT_EQ(over.body, "");
    HttpResponse fits = HttpClient::Get(server.Url("/fits"));
    EXPECT_EQ(fits.error, "");
    EXPECT_EQ(fits.body.size(), HttpTransfer::MAX_BODY_BYTES);
}

TEST_F(HttpClientTest, ARequestCancelledWhileConnectingStopsAtOnce) {
    // The handshake never completes, and the limits are far off: only the cancellation ends it.
    SetTimeouts(20s, 60s);
    LoopbackHttpServer server({ca.Issue({}, {"127.0.0.1"}), true});
    bool called = false;
    auto request = HttpClient::GetAsync(server.Url("/texts"), [&](const HttpResponse&) { called = true; });
    // A counted connection means TCP is up and the request is now stuck in the handshake, the
    // moment this test wants to cancel.
    ASSERT_TRUE(DrainUntil([&] { return server.Connections() == 1; }));
    auto start = std::chrono::steady_clock::now();
    request.reset();
    // Far below the 20 s connect limit, so neither timeout can explain the early end.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    engine::MainThread::Drain();
    EXPECT_FALSE(called);
}

TEST_F(HttpClientTest, ANameIsLookedUpAndATransferStoppedBeforeItRunsEndsAtOnce) {
    LoopbackHttpServer server({std::nullopt, false});
    server.Reply("/ok", {200, "by name", {}, {}, false});
    // Uses "localhost" in place of the numeric address, so the name has to be resolved first.
    HttpResponse byName = HttpClient::Get(server.Url("/ok", "localhost"));
    EXPECT_EQ(byName.error, "");
    EXPECT_EQ(byName.body, "by name");

    HttpTransfer stopped({false, server.Url("/ok"), "", {}}, HttpClient::Settings());
    // Stop comes before Run on purpose: the transfer must remember it and return an error at once,
    // though the server has a reply ready. Otherwise a cancellation that arrives before the
    // transfer starts would be lost.
    stopped.Stop();
    HttpResponse response = stopped.Run();
    EXPECT_NE(response.error, "");
    EXPECT_EQ(response.status, 0);
}

}  // namespace
