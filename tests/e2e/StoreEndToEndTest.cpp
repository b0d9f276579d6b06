// The store and the support chat of the whole client against the test game server over TLS on
// loopback, driven by taps at the buttons' places: the server's balances and catalogue decide,
// the client follows.
#include "application/advertisement/ProductIds.h"
#include "application/scenes/SceneLoadingView.h"
#include "engine/input/SimulatedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/serialization/JsonSerializer.h"
#include "foundation/serialization/SaverAndLoader.h"
#include "gameplay/Prototype.h"
#include "server/account/ApplicationManager.h"
#include "server/data/PurchaseData.h"
#include "server/data/SupportChatMessageData.h"
#include "tests/e2e/MainMenuEndToEndFixture.h"
#include "tools/testserver/src/AccountBook.h"
#include "tools/testserver/src/GameService.h"
#include "tools/testserver/src/game/GameEngine.h"
#include "ui/lobby/currency/CurrencyView.h"

#include <chrono>
#include <ctime>
#include <regex>

namespace {

using Common::Serialization::SaverAndLoader;
using Tessary::Application::ApplicationManager;
using Tessary::Application::SceneLoadingView;

const std::string STORE = "Panels/Store/Card/";
// Slots count from 0 but skins from 1: TableSkin(1, "Buy") is the button under Skin1, which buys
// tableskin_2_01 and makes "2" the active table.
std::string TableSkin(int slot, const std::string& rest) {
    return STORE + "Sections/TableSkins/Skin" + std::to_string(slot) + "/" + rest;
}
std::string Product(const std::string& name) { return Tessary::Application::ProductIds::Prefix() + name; }

class StoreEndToEnd : public testsupport::MainMenuEndToEndFixture {
protected:
    // A constructor cannot use ASSERT, so the result is kept in `reached` and each test asserts it
    // before anything else.
    StoreEndToEnd() {
        StartClient();
        reached = RunUntil([&] { return InMainMenu() && MenuReady(); });
        // The menu's own requests reach the server before a test changes the account.
        if (reached)
            reached = RunUntil([&] {
                // A late request of the menu's own would shift the marks that tests take with
                // InCount, and its reply could already carry a balance set by the test.
                return server.Count("in", "balanceRequest") >= 2 && server.Count("in", "supportChatUpdate") >= 1;
            });
    }

    bool MenuReady() {
        // The scene can be active while the loading overlay still covers it, and taps aimed at
        // places on the screen need it gone. A missing button or overlay service gives false, so
        // the caller goes on waiting.
        auto* overlay = Service<SceneLoadingView>();
        return At("MainMenu/Wallet/Store") && overlay && !overlay->GetGameObject().ActiveSelf();
    }
    int PlayerId() { return Service<ApplicationManager>()->PlayerAccount()->PlayerId(); }
    // The fallback text differs from every table number, so a choice that was never stored cannot
    // pass for a real one.
    static std::string ActiveTable() { return SaverAndLoader::Load("Active_Table", std::string("<none>")); }
    // The client's envelopes, as "action data", from the `from`-th on.
    std::vector<std::string> In(std::size_t from = 0) {
        // InCount and In leave out the same pings, so a count taken before a tap is a valid `from`
        // after it. With five envelopes, In(3) gives the last two; a `from` beyond the end is cut
        // to the size and gives an empty list.
        std::vector<std::string> out;
        for (const auto& e : Entries("in"))
            if (e.action != "ping") out.push_back(e.action + " " + e.data);
        return std::vector<std::string>(out.begin() + static_cast<long>(std::min(from, out.size())), out.end());
    }
    std::size_t InCount() { return In().size(); }
    // Opens the store on its table skins, with the server's balance on its coins.
    void OpenTableSkins() {
        // The balance arrives with a later reply, so callers still wait for the coins label before
        // they rely on it.
        Tap("MainMenu/Wallet/Store");
        Tap(STORE + "Tabs/Tab1");
    }
    void PostSupportAnswer(const std::string& text) {
        // The id is read from the client here, before Run, so that the function handed to the
        // server's engine uses only its own copies and the text.
        int id = PlayerId();
        server.Games().Run([&](testserver::game::GameEngine& e) { e.PostSupportAnswer(id, text); });
    }

    bool reached = false;
};

TEST_F(StoreEndToEnd, AFreshInstallChoosesTheDefaultSkinsAndTheLabelsShowTheServersBalanceInShortForm) {
    ASSERT_TRUE(reached) << server.RecordJson();
    // The guest's starting balance is taken from the server and passed through the client's
    // formatter, so no amount is fixed here. The format itself is pinned further down, where 12345
    // must read "12.3K".
    int guests = server.Accounts().Coins(PlayerId());
    EXPECT_TRUE(RunUntil([&] { return TextAt("MainMenu/Wallet/Coins/Amount") == Tessary::UI::CurrencyView::ToCurrencyFormat(guests); }))
        << TextAt("MainMenu/Wallet/Coins/Amount");
    // Only the server knows the new amount; the labels can show it only after the client has asked
    // again.
    server.Accounts().SetCoins(PlayerId(), 12345);
    // The store's coins ask again when shown; its two pagers, first shown, make a fresh install's choices.
    Tap("MainMenu/Wallet/Store");
    Tap(STORE + "Tabs/Tab1");
    Tap(STORE + "Tabs/Tab2");
    EXPECT_EQ(ActiveTable(), "1");
    // The fallback 0 differs from the expected 1, so an entry that was never written fails.
    EXPECT_EQ(SaverAndLoader::Load("Table_1", 0), 1);
    EXPECT_EQ(SaverAndLoader::Load("Active_Tile", std::string()), "1");
    EXPECT_EQ(SaverAndLoader::Load("Tile_1", 0), 1);
    EXPECT_TRUE(RunUntil([&] { return TextAt(STORE + "Coins/Amount") == "12.3K"; })) << TextAt(STORE + "Coins/Amount");
    EXPECT_EQ(TextAt("MainMenu/Wallet/Coins/Amount"), "12.3K");
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(StoreEndToEnd, BuyingTableSkin2PaysTheServerAndPutsItInUseForTheNextTable) {
    ASSERT_TRUE(reached) << server.RecordJson();
    server.Accounts().SetCoins(PlayerId(), 1000);
    OpenTableSkins();
    ASSERT_TRUE(RunUntil([&] { return TextAt(STORE + "Coins/Amount") == "1K"; }));
    // The mark is taken once the balance has arrived, so the envelopes after it come from the tap
    // on Buy.
    std::size_t before = InCount();
    Tap(TableSkin(1, "Buy"));
    ASSERT_TRUE(RunUntil([&] { return ActiveTable() == "2"; })) << server.RecordJson();
    // The expected envelope is made with the client's own serializer and compared as text, so
    // every field counts, not just the id and the price.
    Tessary::Server::PurchaseData purchase;
    purchase.purchaseId = Product("tableskin_2_01");
    purchase.price = 500;
    auto sent = In(before);
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0], "purchase " + Common::Serialization::JsonSerializer::Serialize(purchase));
    // The list of purchases is asked for right after buying. Its data is empty, which leaves the
    // space at the end.
    EXPECT_EQ(sent[1], "purchasesRequest ");
    // 1000 less the price of 500 leaves 500, on the menu's label as well as the store's.
    EXPECT_TRUE(RunUntil([&] { return TextAt("MainMenu/Wallet/Coins/Amount") == "500"; }));
    EXPECT_EQ(TextAt(STORE + "Coins/Amount"), "500");
    EXPECT_TRUE(Shown(TableSkin(1, "InUse")));
    EXPECT_TRUE(Shown(TableSkin(0, "Use")));
    EXPECT_EQ(server.Accounts().Coins(PlayerId()), 500);
    EXPECT_EQ(server.Accounts().Purchases(PlayerId()), std::vector<std::string>{Product("tableskin_2_01")});

    // Using the owned default skin moves the mark back.
    Tap(TableSkin(0, "Use"));
    EXPECT_EQ(ActiveTable(), "1");
    EXPECT_TRUE(Shown(TableSkin(0, "InUse")));
    EXPECT_TRUE(Shown(TableSkin(1, "Use")));
    Tap(TableSkin(1, "Use"));
    EXPECT_EQ(ActiveTable(), "2");

    // The next table is laid on it.
    Tap(STORE + "Close");
    Tap("MainMenu/MenuButtons/Singleplayer");
    Tap("Panels/SingleplayerSettings/Card/OptionsBackground/GameTypeOptions/Option0");
    Tap("Panels/SingleplayerSettings/Card/OptionsBackground/PlayersOptions/Option0");
    // The table is read through the prototype just below, so the wait covers both the scene and
    // the object.
    ASSERT_TRUE(RunUntil([&] { return Scenes().ActiveSceneName() == "Game" && Tessary::Gameplay::Prototype::prototype().Get(); }));
    auto* table = Tessary::Gameplay::Prototype::prototype()->tableSkin.Get();
    ASSERT_NE(table, nullptr);
    // The sprite may be set after the table exists, so it is checked for null and waited for
    // separately.
    EXPECT_TRUE(RunUntil([&] { return table->sprite && table->sprite->Name() == "Table_2"; }));
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(StoreEndToEnd, ABalanceLoweredBehindTheClientsBackIsRefusedAndTheChoiceStays) {
    ASSERT_TRUE(reached) << server.RecordJson();
    // The client has to see enough coins first, so that the purchase goes out and the refusal is
    // the server's decision.
    server.Accounts().SetCoins(PlayerId(), 1000);
    OpenTableSkins();
    ASSERT_TRUE(RunUntil([&] { return TextAt(STORE + "Coins/Amount") == "1K"; }));
    // The client still believes in its 1000 coins.
    server.Accounts().SetCoins(PlayerId(), 100);
    std::size_t before = InCount();
    Tap(TableSkin(2, "Buy"));
    ASSERT_TRUE(RunUntil([&] { return TextAt("ErrorText") == "Not enough coins"; })) << server.RecordJson();
    // The reply to the purchase's own request lists nothing new: buying is on again.
    ASSERT_TRUE(RunUntil([&] { return At(TableSkin(2, "Buy"))->GetComponent<engine::Button>()->interactable; }));
    // Nine characters take in the space after the action, which tells "purchase " from
    // "purchasesRequest".
    EXPECT_EQ(In(before).front().substr(0, 9), "purchase ");
    EXPECT_EQ(ActiveTable(), "1");
    EXPECT_TRUE(Shown(TableSkin(0, "InUse")));
    EXPECT_TRUE(Shown(TableSkin(2, "Buy")));
    // The refusal must cost nothing: the balance stays at 100 and no purchase is recorded.
    EXPECT_EQ(server.Accounts().Coins(PlayerId()), 100);
    EXPECT_TRUE(server.Accounts().Purchases(PlayerId()).empty());
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(StoreEndToEnd, HelloReachesSupportWithItsUtcTimeAndTheAnswersComeBack) {
    ASSERT_TRUE(reached) << server.RecordJson();
    // The conversation the menu asked for at its start came while the panel was closed.
    ASSERT_TRUE(RunUntil([&] { return Shown("MainMenu/Support/SupportChatIndicator"); }));
    // The request from the menu's start is already in this count, so only a larger one proves that
    // opening the panel asked again.
    auto asked = server.Count("in", "supportChatUpdate");
    Tap("MainMenu/Support");
    ASSERT_TRUE(Shown("Panels/SupportChat"));
    // Opening asks for the conversation.
    ASSERT_TRUE(RunUntil([&] { return server.Count("in", "supportChatUpdate") > asked; }));
    // Taken after the opening's request has arrived; otherwise that request could stand at sent[0]
    // in place of the message.
    std::size_t before = InCount();
    auto sentAt = std::chrono::system_clock::now();
    TypeInto("Panels/SupportChat/Card/Message", "hello");
    Tap("Panels/SupportChat/Card/Send");
    ASSERT_TRUE(RunUntil([&] { return In(before).size() >= 2; })) << server.RecordJson();
    auto sent = In(before);
    // "supportMessage " is 15 characters long with its space, so the JSON starts at index 15.
    ASSERT_EQ(sent[0].substr(0, 15), "supportMessage ");
    auto message = Common::Serialization::JsonSerializer::Deserialize<Server::Data::SupportChatMessageData>(sent[0].substr(15));
    EXPECT_EQ(message.messageText, "hello");
    EXPECT_EQ(message.userId, std::to_string(PlayerId()));
    // "yyyy-MM-dd HH:mm:ss" in UTC, within a minute of the tap.
    std::tm parts{};
    std::string created = message.created.value_or("");
    ASSERT_TRUE(std::regex_match(created, std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})"))) << created;
    ASSERT_TRUE(strptime(created.c_str(), "%Y-%m-%d %H:%M:%S", &parts)) << created;
    // timegm reads the parts as UTC. A stamp in local time would be wrong by the zone's offset,
    // far more than the minute allowed, wherever that offset is not zero.
    auto stamped = std::chrono::system_clock::from_time_t(timegm(&parts));
    EXPECT_LT(std::chrono::abs(stamped - sentAt), std::chrono::seconds(60)) << created;
    // Sending is followed by a request for the conversation, which brings the new line back into
    // the list.
    EXPECT_EQ(sent[1], "supportChatUpdate " + std::to_string(PlayerId()));
    ASSERT_EQ(server.Accounts().Conversation(PlayerId()).size(), 1u);

    // Looks for a part of a line, so other text around it does not matter. The children are read
    // on each call because replies fill the list while the test waits.
    auto showsLine = [&](const std::string& part) {
        engine::GameObject* list = At("Panels/SupportChat/Card/Messages/Viewport/Content");
        for (engine::GameObject* line : list->Children())
            if (auto* text = line->GetComponent<engine::Text>(); text && text->GetText().find(part) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(RunUntil([&] { return showsLine(std::to_string(PlayerId()) + ": hello"); }));
    // Nothing in the menu puts the mark out again: done by hand, so that what lights it shows.
    At("MainMenu/Support/SupportChatIndicator")->SetActive(false);
    PostSupportAnswer("Hi! How can we help?");
    EXPECT_TRUE(RunUntil([&] { return showsLine("support: Hi! How can we help?"); })) << server.RecordJson();
    // Checked after the answer's line has appeared, when the client has surely handled it: with
    // the panel open the answer must not light the mark.
    EXPECT_FALSE(Shown("MainMenu/Support/SupportChatIndicator"));

    Tap("Panels/SupportChat/Card/Close");
    ASSERT_FALSE(Shown("Panels/SupportChat"));
    // The same kind of answer, now with the panel closed, has to light the mark that was put out
    // by hand.
    PostSupportAnswer("Your coins are back.");
    EXPECT_TRUE(RunUntil([&] { return Shown("MainMenu/Support/SupportChatIndicator"); })) << server.RecordJson();
    EXPECT_EQ(log.Errors(), 0);
}

}  // namespace
