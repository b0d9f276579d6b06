/*
 * Follows a currency balance from a server reply through the EconomicsHelper cache to the player's
 * account, and the request for a fresh balance going out. OnMessageGot fills the cache and the
 * account; UpdateCurrency writes the cache to the account again and then asks the server. The
 * helper is called statically and finds the account manager and server through ContainerManager,
 * so the fixture registers them before a test and clears them afterwards.
 */
#include "server/account/EconomicsHelper.h"

#include "foundation/container/ContainerManager.h"
#include "server/account/ApplicationManager.h"
#include "server/link/ServerBase.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using Common::Economics::CurrencyCode;
using Common::Economics::EconomicsHelper;
using Container::ContainerManager;
using Tessary::Application::ApplicationManager;
using Tessary::Server::RequestCode;
using Tessary::Server::ServerBase;

// A server that only records what is sent through it.
class SendRecorder : public ServerBase {
public:
    std::vector<std::pair<RequestCode, std::string>> sent;
    void Connect() override {}
    void LeaveRoom() override {}
    // The binary payload is left unnamed and not recorded, so tests can check only the code and
    // the text.
    void Send(RequestCode code, const std::string& data, std::shared_ptr<const std::vector<std::uint8_t>>) override {
        sent.emplace_back(code, data);
    }

protected:
    void DoUpdate() override {}
};

class EconomicsHelperTest : public testsupport::EngineFixture {
protected:
    EconomicsHelperTest() {
        manager = std::make_shared<ApplicationManager>();
        ContainerManager::Add<ApplicationManager>(manager);
    }
    // The container is shared by all tests, so a manager or server left in it would reach the next
    // one.
    ~EconomicsHelperTest() override { ContainerManager::Clear(); }

    // Registered under the base type, and only on request, so that a test can also run with no
    // server.
    void WithServer() { ContainerManager::Add<ServerBase>(server); }
    // Gives -1 when the account holds no such currency, which keeps a missing entry apart from a
    // zero balance.
    float Balance(CurrencyCode code) {
        for (const auto& c : *manager->PlayerAccount()->Currencies())
            if (c->CurrencyCode() == code) return c->Current();
        return -1;
    }

    // Declared before manager, so the folder exists before the manager is made and is destroyed
    // after the fixture's pointer to it.
    testsupport::TempDataFolder data;
    std::shared_ptr<ApplicationManager> manager;
    std::shared_ptr<SendRecorder> server = std::make_shared<SendRecorder>();
};

struct ReplyCase {
    const char* name;
    const char* reply;
    float coins;  // the coins balance afterwards
    float rm;     // the real-money balance afterwards (-1: none)
};

// Takes only the parameter interface, since the fixture already brings in the test base class.
class BalanceReplyTest : public EconomicsHelperTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(BalanceReplyTest, SetsTheBalanceOfTheReplysCurrency) {
    WithServer();
    EconomicsHelper::OnMessageGot(GetParam().reply);
    EXPECT_FLOAT_EQ(Balance(CurrencyCode::coins), GetParam().coins);
    EXPECT_FLOAT_EQ(Balance(CurrencyCode::RM), GetParam().rm);
}

// The amount is read from the "coins" field whatever the currency: the "rm" row leaves coins at
// 1000 and sets real money to 30. Code 1 reads as RM, and a reply without a code counts as coins.
INSTANTIATE_TEST_SUITE_P(Table, BalanceReplyTest,
                         ::testing::Values(ReplyCase{"coins", R"({"currencyCode":"coins","coins":30})", 30, -1},
                                           ReplyCase{"rm", R"({"currencyCode":"RM","coins":30})", 1000, 30},
                                           ReplyCase{"byNumber", R"({"currencyCode":1,"coins":12})", 1000, 12},
                                           ReplyCase{"noCode", R"({"coins":7})", 7, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EconomicsHelperTest, UpdateBeforeAnyReplyOnlyAsks) {
    WithServer();
    manager->PlayerAccount()->Authenticated = true;
    EconomicsHelper::UpdateCurrency();
    ASSERT_EQ(server->sent.size(), 1u);
    EXPECT_EQ(server->sent[0], (std::pair<RequestCode, std::string>{RequestCode::balanceRequest, ""}));
    // 1000 is the starting balance, so a coins amount already cached would show up here.
    EXPECT_FLOAT_EQ(Balance(CurrencyCode::coins), 1000);
}

TEST_F(EconomicsHelperTest, UpdateReappliesTheCacheThenAsks) {
    WithServer();
    manager->PlayerAccount()->Authenticated = true;
    EconomicsHelper::OnMessageGot(R"({"currencyCode":"coins","coins":40})");
    // Moves the account away from the cached 40, so that the 40 expected below can only come from
    // the cache. Entry 0 is the coins entry.
    manager->PlayerAccount()->Currencies()->at(0)->SetCurrent(1);
    EconomicsHelper::UpdateCurrency();
    EXPECT_FLOAT_EQ(Balance(CurrencyCode::coins), 40);
    // The single message is the update's request; handling the reply sends nothing.
    EXPECT_EQ(server->sent.size(), 1u);
}

TEST_F(EconomicsHelperTest, NothingHappensForAnAccountThatIsNotSignedIn) {
    WithServer();
    EconomicsHelper::OnMessageGot(R"({"currencyCode":"coins","coins":40})");
    manager->PlayerAccount()->Currencies()->at(0)->SetCurrent(1);
    EconomicsHelper::UpdateCurrency();
    EXPECT_TRUE(server->sent.empty());
    // Still 1 rather than the cached 40: without a sign-in the update skips the cache as well as
    // the request.
    EXPECT_FLOAT_EQ(Balance(CurrencyCode::coins), 1);
}

TEST_F(EconomicsHelperTest, WithoutAServerTheCacheIsAppliedAndNothingSent) {
    manager->PlayerAccount()->Authenticated = true;
    EconomicsHelper::OnMessageGot(R"({"currencyCode":"coins","coins":5})");
    manager->PlayerAccount()->Currencies()->at(0)->SetCurrent(1);
    EconomicsHelper::UpdateCurrency();
    EXPECT_FLOAT_EQ(Balance(CurrencyCode::coins), 5);
    // A missing server is an accepted state and must not be logged as an error.
    EXPECT_EQ(log.Errors(), 0);
}

// The two stores part and meet again: replies set both to 40 and 9, the reset takes only the cache
// to 0 and 0, and the next update carries those zeros into the account.
TEST_F(EconomicsHelperTest, ResetZeroesTheCacheButNotTheAccount) {
    WithServer();
    manager->PlayerAccount()->Authenticated = true;
    EconomicsHelper::OnMessageGot(R"({"currencyCode":"coins","coins":40})");
    EconomicsHelper::OnMessageGot(R"({"currencyCode":"RM","coins":9})");
    EconomicsHelper::ResetCurrency();
    EXPECT_FLOAT_EQ(Balance(CurrencyCode::coins), 40);
    // The entries must stay in the cache with value 0, because at() throws for a missing key.
    EXPECT_EQ(EconomicsHelper::CachedCurrencies().at(CurrencyCode::coins), 0);
    EXPECT_EQ(EconomicsHelper::CachedCurrencies().at(CurrencyCode::RM), 0);
    EconomicsHelper::UpdateCurrency();
    EXPECT_FLOAT_EQ(Balance(CurrencyCode::coins), 0);
    EXPECT_FLOAT_EQ(Balance(CurrencyCode::RM), 0);
}

TEST_F(EconomicsHelperTest, AReplyForACurrencyTheAccountCannotHoldIsIgnored) {
    WithServer();
    manager->PlayerAccount()->Authenticated = true;
    // Any integer reads as a code; one without a currency must not stay in the cache, where it
    // would make every later update fail before it asks for a fresh balance.
    EXPECT_NO_THROW(EconomicsHelper::OnMessageGot(R"({"currencyCode":7,"coins":5})"));
    EXPECT_EQ(EconomicsHelper::CachedCurrencies().count(static_cast<CurrencyCode>(7)), 0u);
    // The ignored reply leaves exactly one warning, not an error.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "currency"), 1);
    EXPECT_EQ(log.Errors(), 0);
    ASSERT_NO_THROW(EconomicsHelper::UpdateCurrency());
    ASSERT_EQ(server->sent.size(), 1u);
    EXPECT_EQ(server->sent[0].first, RequestCode::balanceRequest);
    EXPECT_FLOAT_EQ(Balance(CurrencyCode::coins), 1000);
}

TEST_F(EconomicsHelperTest, ResetNeedsAServer) {
    EconomicsHelper::OnMessageGot(R"({"currencyCode":"coins","coins":40})");
    EconomicsHelper::ResetCurrency();
    // With no server registered the reset leaves the cache alone, so the 40 survives.
    EXPECT_EQ(EconomicsHelper::CachedCurrencies().at(CurrencyCode::coins), 40);
}

TEST(EconomicsHelperCreateTest, MakesCoinsOnlyForTheTextCoins) {
    EXPECT_EQ(EconomicsHelper::CreateCurrency("coins", 3)->CurrencyCode(), CurrencyCode::coins);
    EXPECT_FLOAT_EQ(EconomicsHelper::CreateCurrency("coins", 3)->Current(), 3);
    EXPECT_EQ(EconomicsHelper::CreateCurrency("RM", 1)->CurrencyCode(), CurrencyCode::RM);
    // An unknown text falls back to RM instead of failing.
    EXPECT_EQ(EconomicsHelper::CreateCurrency("gems", 1)->CurrencyCode(), CurrencyCode::RM);
}

}  // namespace
