#include "platform/net/Endpoint.h"

#include <gtest/gtest.h>

namespace {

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
    ASSERT_EQ(endpoint.has_value(), c.ok) << c.text;
    if (!c.ok) return;
    EXPECT_EQ(endpoint->host, c.host);
    EXPECT_EQ(endpoint->port, c.port);
}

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
    EXPECT_EQ(address->HostHeader(), "127.0.0.1:8443");

    auto plain = platform::ParseWssUrl("wss://game.example/ws");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->endpoint.port, "443");
    EXPECT_EQ(plain->HostHeader(), "game.example");
}

TEST(WssUrlTest, RefusesOtherSchemes) {
    EXPECT_FALSE(platform::ParseWssUrl("ws://127.0.0.1/ws"));
    EXPECT_FALSE(platform::ParseWssUrl("https://127.0.0.1/ws"));
    EXPECT_FALSE(platform::ParseWssUrl("wss:///ws"));
}

}  // namespace
