/*
 * Tables and short tests pin down how address text is split into host, port and request target.
 * They cover bare "host:port" text, wss addresses, and http or https addresses. Each parser
 * returns an optional: a refused text gives no value, and an accepted one is compared part by
 * part. The Host header is checked along with the parts, because it leaves out a default port and
 * puts the brackets back around an IPv6 host.
 */
#include "platform/net/Endpoint.h"

#include <gtest/gtest.h>

namespace {

// `host` and `port` are read only when `ok` is true; the refused rows leave them empty.
struct SplitCase {
    const char* text;
    bool ok;
    const char* host;
    const char* port;
};

class SplitHostPortTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitHostPortTest, SplitsHostAndPort) {
    const auto& c = GetParam();
    auto endpoint = platform::SplitHostPort(c.text, "5000");
    // The ASSERT ends the test on a mismatch, so the lines below never dereference an empty
    // optional.
    ASSERT_EQ(endpoint.has_value(), c.ok) << c.text;
    if (!c.ok) return;
    EXPECT_EQ(endpoint->host, c.host);
    EXPECT_EQ(endpoint->port, c.port);
}

// The port falls back to the "5000" passed by the test when the text has none. Brackets separate
// an IPv6 host from its port and are removed: "[::1]:9000" gives "::1" and "9000". A bare "::1" is
// taken whole as a host, not cut at a colon. A colon with no port after it, a port above 65535, an
// empty text, a space and a slash are all refused.
INSTANTIATE_TEST_SUITE_P(Table, SplitHostPortTest,
                         ::testing::Values(SplitCase{"game.example", true, "game.example", "5000"},
                                           SplitCase{"127.0.0.1:8443", true, "127.0.0.1", "8443"},
                                           SplitCase{"[::1]:9000", true, "::1", "9000"},
                                           SplitCase{"[::1]", true, "::1", "5000"},
                                           SplitCase{"::1", true, "::1", "5000"},
                                           SplitCase{"host:99999", false, "", ""},
                                           SplitCase{"host:", false, "", ""},
                                           SplitCase{"", false, "", ""},
                                           SplitCase{"a b", false, "", ""},
                                           SplitCase{"evil/../x", false, "", ""}));

TEST(WssUrlTest, ReadsHostPortAndPath) {
    auto address = platform::ParseWssUrl("wss://127.0.0.1:8443/ws");
    ASSERT_TRUE(address);
    EXPECT_EQ(address->endpoint.host, "127.0.0.1");
    EXPECT_EQ(address->endpoint.port, "8443");
    EXPECT_EQ(address->target, "/ws");
    // The port is kept in the header because 8443 is not the default for wss.
    EXPECT_EQ(address->HostHeader(), "127.0.0.1:8443");

    auto plain = platform::ParseWssUrl("wss://game.example/ws");
    ASSERT_TRUE(plain);
    // Without a port in the address, 443 is filled in, and the header then names the host alone.
    EXPECT_EQ(plain->endpoint.port, "443");
    EXPECT_EQ(plain->HostHeader(), "game.example");
}

TEST(WssUrlTest, RefusesOtherSchemes) {
    EXPECT_FALSE(platform::ParseWssUrl("ws://127.0.0.1/ws"));
    EXPECT_FALSE(platform::ParseWssUrl("https://127.0.0.1/ws"));
    // The scheme is right here, but the host between the slashes is empty.
    EXPECT_FALSE(platform::ParseWssUrl("wss:///ws"));
}

// `hostHeader` is listed apart from `host` and `port` because it cannot be had by simply joining
// them: default ports are dropped and IPv6 hosts are bracketed.
struct HttpUrlCase {
    const char* url;
    bool ok;
    bool tls;
    const char* host;
    const char* port;
    const char* target;
    const char* hostHeader;
};

class HttpUrlTest : public ::testing::TestWithParam<HttpUrlCase> {};

TEST_P(HttpUrlTest, ReadsSchemeHostPortAndTarget) {
    const auto& c = GetParam();
    auto address = platform::ParseHttpUrl(c.url);
    ASSERT_EQ(address.has_value(), c.ok) << c.url;
    if (!c.ok) return;
    EXPECT_EQ(address->tls, c.tls) << c.url;
    EXPECT_EQ(address->endpoint.host, c.host) << c.url;
    EXPECT_EQ(address->endpoint.port, c.port) << c.url;
    EXPECT_EQ(address->target, c.target) << c.url;
    EXPECT_EQ(address->HostHeader(), c.hostHeader) << c.url;
}

INSTANTIATE_TEST_SUITE_P(
    Table, HttpUrlTest,
    ::testing::Values(
        HttpUrlCase{"https://127.0.0.1:8443/api/auth/guest", true, true, "127.0.0.1", "8443", "/api/auth/guest", "127.0.0.1:8443"},
        HttpUrlCase{"http://texts.example/api?v=2", true, false, "texts.example", "80", "/api?v=2", "texts.example"},
        HttpUrlCase{"HTTPS://Game.Example", true, true, "Game.Example", "443", "/", "Game.Example"},
        HttpUrlCase{"http://host:80?q=1", true, false, "host", "80", "/?q=1", "host"},
        HttpUrlCase{"https://[::1]:9000/x", true, true, "::1", "9000", "/x", "[::1]:9000"},
        HttpUrlCase{"https://t.example/translate_t?text=a#auto/ru", true, true, "t.example", "443", "/translate_t?text=a", "t.example"},
        HttpUrlCase{"ftp://127.0.0.1/", false, false, "", "", "", ""},
        HttpUrlCase{"file:///etc/hostname", false, false, "", "", "", ""},
        HttpUrlCase{"wss://127.0.0.1/ws", false, false, "", "", "", ""},
        HttpUrlCase{"not a url", false, false, "", "", "", ""},
        HttpUrlCase{"https://user@host/", false, false, "", "", "", ""},
        HttpUrlCase{"https://host:99999/", false, false, "", "", "", ""},
        HttpUrlCase{"https:///path", false, false, "", "", "", ""},
        HttpUrlCase{"https://host/a b", false, false, "", "", "", ""},
        HttpUrlCase{"https://host/a\r\nX-Evil: 1", false, false, "", "", "", ""}));

}  // namespace
