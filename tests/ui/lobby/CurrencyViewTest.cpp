// The balance label: the short form of amounts, the whole coins of a balance, and which balance
// events it shows.
#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"
#include "foundation/container/ContainerManager.h"
#include "foundation/economics/RealMoneyCurrency.h"
#include "foundation/economics/SoftCurrency.h"
#include "foundation/events/EventHolder.h"
#include "server/GlobalEvents.h"
#include "server/account/ApplicationManager.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/RecordingServer.h"
#include "tests/support/TempFolder.h"
#include "ui/lobby/currency/CurrencyView.h"

#include <cmath>
#include <limits>

namespace {

using Common::Economics::CurrencyCode;
using Container::ContainerManager;
using Tessary::UI::CurrencyView;

TEST(CurrencyFormat, ShortFormsOfAmounts) {
    struct Case {
        int amount;
        const char* text;
    };
    // Amounts are cut, not rounded: 1999 gives "1.9K" and 999999 gives "999.9K". An exact thousand
    // has no decimal, while 1001 shows "1.0K". Millions lose their fraction, so 1999999 is "1M",
    // and negative amounts stay in full. The smallest int is written as a subtraction because
    // 2147483648 does not fit an int before the minus applies.
    const Case cases[] = {{0, "0"},          {5, "5"},          {999, "999"},         {1000, "1K"},
                          {1001, "1.0K"},    {1050, "1.0K"},    {1099, "1.0K"},       {1100, "1.1K"},
                          {1500, "1.5K"},    {1999, "1.9K"},    {12345, "12.3K"},     {20000, "20K"},
                          {999999, "999.9K"}, {1000000, "1M"},  {1999999, "1M"},      {2500000, "2M"},
                          {2147483647, "2147M"}, {-5, "-5"},    {-1000, "-1000"},     {-2147483647 - 1, "-2147483648"}};
    for (const auto& c : cases) EXPECT_EQ(CurrencyView::ToCurrencyFormat(c.amount), c.text) << c.amount;
}

TEST(CurrencyFormat, BalancesAreWholeCoinsWithin32Bits) {
    struct Case {
        float balance;
        int coins;
        const char* text;
    };
    // The fraction is dropped toward zero, so -1000.7 gives -1000 where rounding down would give
    // -1001. Balances beyond the int range stop at its ends and NaN becomes 0; a plain cast of
    // such floats is undefined in C++.
    const Case cases[] = {{1999.9f, 1999, "1.9K"},
                          {500.0f, 500, "500"},
                          {-0.5f, 0, "0"},
                          {-1000.7f, -1000, "-1000"},
                          {3.0e9f, 2147483647, "2147M"},
                          {std::numeric_limits<float>::infinity(), 2147483647, "2147M"},
                          {-3.0e9f, -2147483647 - 1, "-2147483648"},
                          {std::nanf(""), 0, "0"}};
    for (const auto& c : cases) {
        EXPECT_EQ(CurrencyView::WholeCoins(c.balance), c.coins) << c.balance;
        EXPECT_EQ(CurrencyView::ToCurrencyFormat(CurrencyView::WholeCoins(c.balance)), c.text) << c.balance;
    }
}

// Puts an application manager and a recording server in the container before a test makes its
// label, so that balances can be set through the account and the label's requests counted.
class CurrencyLabel : public testsupport::EngineFixture {
protected:
    CurrencyLabel() {
        manager = std::make_shared<Tessary::Application::ApplicationManager>();
        ContainerManager::Add<Tessary::Application::ApplicationManager>(manager);
        server = std::make_shared<testsupport::RecordingServer>();
        ContainerManager::Add<Tessary::Server::ServerBase>(server);
    }
    // The container outlives a single test, so it is emptied here or the next test would find this
    // one's manager and server.
    ~CurrencyLabel() override { ContainerManager::Clear(); }

    CurrencyView* Make(CurrencyCode code, bool update) {
        engine::GameObject* canvas = engine::Widgets::MakeCanvas("Canvas");
        return engine::GameObject::Instantiate(engine::Prefab{"Label",
                                                              [&](engine::GameObject& root) {
                                                                  auto* view = root.AddComponent<CurrencyView>();
                                                                  // The text starts as "-", which no amount formats
                                                                  // to, so a "0" read later proves that the view wrote
                                                                  // it.
                                                                  label = engine::Widgets::MakeText(&root, "Amount", "-", 40,
                                                                                                    {300, 60});
                                                                  view->currencyAmount = engine::Ptr<engine::Text>(label);
                                                                  view->currencyCode = code;
                                                                  view->update = update;
                                                              }},
                                               canvas)
            ->GetComponent<CurrencyView>();
    }
    // Broadcasts the balance event directly, past the account. That allows a fractional balance,
    // and an event when no application manager is registered.
    static void Announce(std::shared_ptr<Common::Economics::ICurrency> currency) {
        Common::EventsSystem::EventHolder<Tessary::Application::GlobalEvents>::Dispatcher()
            .Broadcast<Tessary::Application::GlobalEvents::BalanceChanged>(std::move(currency));
    }

    testsupport::TempDataFolder data;
    std::shared_ptr<Tessary::Application::ApplicationManager> manager;
    std::shared_ptr<testsupport::RecordingServer> server;
    // Null until Make's builder fills it. The text is a child of the view's object, so it goes
    // when that object is destroyed, and a second Make would point this at the newer label.
    engine::Text* label = nullptr;
};

TEST_F(CurrencyLabel, ShowsItsOwnCurrencysBalancesInShortForm) {
    // Signing in has to come before Make, since a label created while signed out sends no request
    // and the count below would be 0.
    manager->PlayerAccount()->Authenticated = true;
    CurrencyView* view = Make(CurrencyCode::coins, false);
    EXPECT_EQ(server->Count(Tessary::Server::RequestCode::balanceRequest), 1) << "its creation asks for the balance";
    EXPECT_TRUE(view->GetGameObject().ActiveSelf());
    manager->PlayerAccount()->SetCurrency(CurrencyCode::coins, 12345);
    EXPECT_EQ(label->GetText(), "12.3K");
    manager->PlayerAccount()->SetCurrency(CurrencyCode::RM, 77);
    EXPECT_EQ(label->GetText(), "12.3K") << "a real-money balance leaves a coins label";
    // 1999.9 becomes 1999 whole coins and then "1.9K", so the event path uses the same two steps
    // as the format tests.
    Announce(std::make_shared<Common::Economics::SoftCurrency>(1999.9f));
    EXPECT_EQ(label->GetText(), "1.9K");
    // Hidden, it keeps listening.
    view->GetGameObject().SetActive(false);
    manager->PlayerAccount()->SetCurrency(CurrencyCode::coins, 2500000);
    EXPECT_EQ(label->GetText(), "2M");
    // The recorder's count is a running total: the 1 here is still the request made at creation.
    EXPECT_EQ(server->Count(Tessary::Server::RequestCode::balanceRequest), 1) << "without update, enabling asks nothing";
    view->GetGameObject().SetActive(true);
    EXPECT_EQ(server->Count(Tessary::Server::RequestCode::balanceRequest), 1);

    // Destroyed, it stops.
    engine::GameObject::DestroyImmediate(&view->GetGameObject());
    manager->PlayerAccount()->SetCurrency(CurrencyCode::coins, 5);
    // The label's text went with the view, so the error log is what can still be checked after the
    // late balance.
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(CurrencyLabel, ARealMoneyLabelShowsRealMoneyOnly) {
    manager->PlayerAccount()->Authenticated = true;
    Make(CurrencyCode::RM, false);
    manager->PlayerAccount()->SetCurrency(CurrencyCode::RM, 1500);
    EXPECT_EQ(label->GetText(), "1.5K");
    manager->PlayerAccount()->SetCurrency(CurrencyCode::coins, 9);
    EXPECT_EQ(label->GetText(), "1.5K");
    // The event's currency decides whether it is shown: this one matches the label's code, while
    // the 9 coins before it left "1.5K" standing.
    Announce(std::make_shared<Common::Economics::RealMoneyCurrency>(20.0f));
    EXPECT_EQ(label->GetText(), "20");
}

TEST_F(CurrencyLabel, SignedOutItShowsZeroAndAsksOnEachEnablingWhenToldTo) {
    CurrencyView* view = Make(CurrencyCode::coins, true);
    EXPECT_EQ(label->GetText(), "0") << "enabled while signed out";
    EXPECT_EQ(server->Count(Tessary::Server::RequestCode::balanceRequest), 0) << "no account asks nothing";
    // The account is not authenticated yet, so 4000 coins leave the "0" in place although the
    // currency matches.
    manager->PlayerAccount()->SetCurrency(CurrencyCode::coins, 4000);
    EXPECT_EQ(label->GetText(), "0") << "any balance while signed out";

    manager->PlayerAccount()->Authenticated = true;
    // The amount announced while signed out was not shown, so it is set again to give the label a
    // balance event after signing in.
    manager->PlayerAccount()->SetCurrency(CurrencyCode::coins, 4000);
    EXPECT_EQ(label->GetText(), "4K") << "after signing in, the next balance";
    view->GetGameObject().SetActive(false);
    view->GetGameObject().SetActive(true);
    // Creation added nothing to the total because nobody was signed in, so the 1 comes from the
    // single switch off and on above.
    EXPECT_EQ(server->Count(Tessary::Server::RequestCode::balanceRequest), 1) << "update asks on each enabling";
}

TEST_F(CurrencyLabel, WithoutAnApplicationManagerItShowsEveryBalanceOfItsCurrency) {
    // Removed before Make, so the label finds no manager in the container, although the fixture's
    // own pointer keeps the object alive. With no account to consult, the signed-in check must not
    // block the balance or crash.
    ContainerManager::Remove<Tessary::Application::ApplicationManager>();
    Make(CurrencyCode::coins, true);
    Announce(std::make_shared<Common::Economics::SoftCurrency>(999999.0f));
    EXPECT_EQ(label->GetText(), "999.9K");
}

}  // namespace
