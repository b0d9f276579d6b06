// The store and the support chat on the main menu as a player meets them, pressed where a player
// presses them: buying a skin and the server's answers, the coins labels, the store behind a
// sign-in, and the support chat's panel and unread mark.
#include "application/advertisement/ProductIds.h"
#include "engine/input/SimulatedInput.h"
#include "engine/ui/Image.h"
#include "application/services/SupportChat.h"
#include "foundation/serialization/SaverAndLoader.h"
#include "server/data/SupportChatMessageData.h"
#include "tests/scenes/SettingsFixture.h"
#include "ui/lobby/chat/ChatView.h"
#include "ui/lobby/store/StoreView.h"
#include "ui/lobby/widgets/ButtonTextHelper.h"

#include <array>
#include <regex>

namespace {

using Common::Serialization::SaverAndLoader;
using Tessary::Server::RequestCode;

// Full product ids start with a prefix taken from the application, so the tests write only the
// part after it.
std::string Product(const std::string& name) { return Tessary::Application::ProductIds::Prefix() + name; }

// Every store test starts with the menu open, a thousand coins and short names for the store's
// paths. It builds on the sign-in fixture because the store also has to open from behind a
// sign-in.
class MainMenuStore : public testsupport::SignInFixture {
protected:
    static constexpr const char* STORE = "Panels/Store/Card/";
    static std::string Store(const std::string& rest) { return std::string(STORE) + rest; }
    // Slots count from 0 but the skins' own numbers from 1: slot 1 sells "tableskin_2_01", and
    // once in use it is saved as "2".
    static std::string TableSkin(int slot, const std::string& rest) {
        return Store("Sections/TableSkins/Skin" + std::to_string(slot) + "/" + rest);
    }

    MainMenuStore() {
        // Set before the menu opens. It is enough for the 500-coin skin that most purchases here
        // use.
        manager->PlayerAccount()->SetCurrency(Common::Economics::CurrencyCode::coins, 1000);
        OpenMenu();
    }
    void OpenTableSkins() {
        Tap("MainMenu/Wallet/Store");
        Tap(Store("Tabs/Tab1"));
    }
    // Two frames follow each answer, so the views can take it in before a test reads them.
    void Deliver(const std::string& action, const std::string& data) {
        server->Deliver(action, data);
        Runner().RunFrames(2);
    }
    // Joins code and data with a blank, so a request without data ends in one: "purchasesRequest
    // ". The expected strings below have to keep that blank.
    std::vector<std::string> Sent() const {
        std::vector<std::string> out;
        for (const auto& s : server->sent) out.push_back(Common::Serialization::EnumToString(s.code) + " " + s.data);
        return out;
    }
    engine::Button* ButtonAt(const std::string& path) { return At(path)->GetComponent<engine::Button>(); }
    // The fallback tells a choice that was never saved from a saved one.
    std::string ActiveTable() const { return SaverAndLoader::Load("Active_Table", std::string("<none>")); }
};

// Follows a purchase through its three stages: the request, the new balance and the list of
// purchases. Only the list may change the table in use.
TEST_F(MainMenuStore, BuyingATableSkinWaitsForTheServersListBeforeItGoesInUse) {
    OpenTableSkins();
    EXPECT_TRUE(Shown(TableSkin(0, "InUse")));
    EXPECT_EQ(ActiveTable(), "1");
    // Drops what opening the menu and the store has sent, so the comparison below holds the
    // purchase alone.
    server->sent.clear();
    Tap(TableSkin(1, "Buy"));
    // The purchase goes first and the question for the list right after it, since the answer to
    // that question is what completes the purchase.
    EXPECT_EQ(Sent(), (std::vector<std::string>{
                          R"(purchase {"purchaseId":")" + Product("tableskin_2_01") + R"(","price":500})",
                          "purchasesRequest "}));
    EXPECT_FALSE(ButtonAt(TableSkin(1, "Buy"))->interactable) << "off until the reply";
    // The wait covers the other skins too, not just the one being bought.
    EXPECT_FALSE(ButtonAt(TableSkin(2, "Buy"))->interactable);
    // The caption is read a frame later, once the helper has had an update to notice that the
    // button is off.
    Runner().Step();
    auto* helper = At(TableSkin(1, "Buy"))->GetComponent<Tessary::UI::ButtonTextHelper>();
    EXPECT_TRUE(helper->_disabledGradient.IsOn(*helper->_buttonText)) << "its caption shows it is off";
    Tap(TableSkin(2, "Buy"));
    EXPECT_EQ(server->sent.size(), 2u) << "no second purchase";
    EXPECT_EQ(ActiveTable(), "1");

    // The balance arrives before the list and must reach both coin labels, the menu's and the
    // store's.
    Deliver("balanceRequest", R"({"currencyCode":"coins","coins":500})");
    EXPECT_EQ(TextAt("MainMenu/Wallet/Coins/Amount"), "500");
    EXPECT_EQ(TextAt(Store("Coins/Amount")), "500");
    // The new skin is in the list, so it goes in use and its slot trades Buy for InUse, while the
    // old table drops back to Use.
    Deliver("purchasesRequest", "[\"" + Product("tableskin_2_01") + "\"]");
    EXPECT_EQ(ActiveTable(), "2");
    EXPECT_TRUE(Shown(TableSkin(1, "InUse")));
    EXPECT_TRUE(Shown(TableSkin(0, "Use")));
    EXPECT_TRUE(ButtonAt(TableSkin(2, "Buy"))->interactable);
    EXPECT_EQ(log.Errors(), 0);
}

// The player has enough coins by the menu's count, so the request does go out and the refusal
// comes from the server.
TEST_F(MainMenuStore, ARefusedPurchaseShowsTheErrorAndKeepsTheChoice) {
    OpenTableSkins();
    Tap(TableSkin(2, "Buy"));
    ASSERT_EQ(server->Count(RequestCode::purchase), 1);
    Deliver("error", "\"Not enough coins\"");
    EXPECT_EQ(TextAt("ErrorText"), "Not enough coins");
    EXPECT_TRUE(Shown("ErrorText"));
    // A list without the wanted skin still ends the wait. The table stays as it was and the skin
    // is offered for sale again.
    Deliver("purchasesRequest", "[]");
    EXPECT_EQ(ActiveTable(), "1");
    EXPECT_TRUE(Shown(TableSkin(2, "Buy")));
    EXPECT_TRUE(ButtonAt(TableSkin(2, "Buy"))->interactable) << "buying is on again";
    EXPECT_TRUE(Shown(TableSkin(0, "InUse")));
    // A single step longer than the three seconds an error stays up.
    Runner().Step(3.1);
    EXPECT_EQ(TextAt("ErrorText"), "");
}

// An empty reply is not the same as the empty list "[]": it says nothing about what the player
// owns, so it must not wipe it.
TEST_F(MainMenuStore, AnEmptyPurchasesReplyStillEndsTheWaitAndKeepsThePurchasesKnown) {
    manager->PlayerAccount()->Purchases = Common::Serialization::MakeList<std::string>();
    // Skin 3 sits in slot 2, which therefore offers Use from the start and shows below whether the
    // purchase was forgotten.
    manager->PlayerAccount()->Purchases->push_back(Product("tableskin_3_01"));
    OpenTableSkins();
    EXPECT_TRUE(Shown(TableSkin(2, "Use")));
    Tap(TableSkin(1, "Buy"));
    Deliver("purchasesRequest", "");
    ASSERT_NE(manager->PlayerAccount()->Purchases, nullptr);
    EXPECT_EQ(manager->PlayerAccount()->Purchases->size(), 1u);
    EXPECT_TRUE(Shown(TableSkin(2, "Use")));
    // The wait ends even though the reply held no list; otherwise buying would stay off.
    EXPECT_TRUE(ButtonAt(TableSkin(1, "Buy"))->interactable);
    EXPECT_EQ(ActiveTable(), "1");
}

TEST_F(MainMenuStore, TooFewCoinsSendNothing) {
    // 100 short of the skin's price of 500, so the menu has to stop the purchase itself.
    manager->PlayerAccount()->SetCurrency(Common::Economics::CurrencyCode::coins, 400);
    OpenTableSkins();
    server->sent.clear();
    Tap(TableSkin(1, "Buy"));
    EXPECT_TRUE(server->sent.empty());
    EXPECT_TRUE(ButtonAt(TableSkin(1, "Buy"))->interactable);
}

TEST_F(MainMenuStore, TheStoreOpensOnItsCoinsWithTheFirstTabAndClosesByItsButtonOrTheBackKey) {
    Tap("MainMenu/Wallet/Store");
    EXPECT_TRUE(Shown(Store("Sections/Coins")));
    EXPECT_FALSE(Shown(Store("Sections/TableSkins")));
    // The open tab's own button is off, which marks it as the current one.
    EXPECT_FALSE(ButtonAt(Store("Tabs/Tab0"))->interactable);
    EXPECT_EQ(TextAt(Store("Header")), Tr("ID_SIMULATED_CURRENCY"));
    EXPECT_EQ(Sent().back(), "balanceRequest ") << "the store's coins ask for the balance when shown";
    Deliver("balanceRequest", R"({"currencyCode":"coins","coins":1000})");
    // A full thousand is shortened to "1K", while smaller amounts such as 500 are written out.
    EXPECT_EQ(TextAt(Store("Coins/Amount")), "1K");
    // Leaves the store on its last-used tab before closing, so that the next opening can show that
    // it goes back to the first.
    Tap(Store("Tabs/Tab3"));
    EXPECT_TRUE(Shown(Store("Sections/RealMoney")));
    EXPECT_EQ(TextAt(Store("Header")), Tr("ID_REAL_CURRENCY"));
    EXPECT_EQ(TextAt(Store("Sections/RealMoney/CashIn/Value")), "1");
    Tap(Store("Close"));
    EXPECT_FALSE(Shown("Panels/Store"));
    Tap("MainMenu/Wallet/Store");
    EXPECT_TRUE(Shown(Store("Sections/Coins"))) << "every opening starts on the first tab";
    PressBackKey();
    EXPECT_FALSE(Shown("Panels/Store"));
}

TEST_F(MainMenuStore, ThePacksRowScrollsAndItsArrowsFollow) {
    Tap("MainMenu/Wallet/Store");
    Runner().RunFrames(2);
    const std::string coins = Store("Sections/Coins/");
    // An arrow is hidden by switching off its image, so the image is read here and not whether the
    // object is active.
    auto on = [&](const char* arrow) { return At(coins + arrow)->GetComponent<engine::Image>()->Enabled(); };
    EXPECT_FALSE(on("LeftArrow"));
    EXPECT_TRUE(on("RightArrow"));
    glm::vec2 from = engine::SimulatedInput::CenterOf(*At(coins + "Viewport"));
    // Dragging 900 pixels to the left brings the end of the row into view.
    engine::SimulatedInput::Drag(from, from - glm::vec2(900, 0), 10);
    // Lets the scrolling settle before the arrows are read.
    Runner().RunFrames(30);
    EXPECT_TRUE(on("LeftArrow"));
    EXPECT_FALSE(on("RightArrow")) << "the last pack in sight";
}

// Signing in changes the account, so the question for purchases has to wait until the connection
// for that account is open.
TEST_F(MainMenuStore, SignedOutTheStoreOpensAfterASignInAndAsksForThePurchasesOnTheNewSocket) {
    testserver::Account lena;
    lena.email = "lena@example.com";
    lena.password = "hunter2hunter2";
    lena.userName = "Lena";
    accounts->AddAccount(lena);
    // The menu is already open by now, so only the tap on the store meets a signed-out player.
    manager->PlayerAccount()->Authenticated = false;
    Tap("MainMenu/Wallet/Store");
    ASSERT_TRUE(Shown("SignIn"));
    EXPECT_FALSE(Shown("Panels/Store"));
    auto* store = FindComponent<Tessary::UI::StoreView>();
    // The panel must be showing the store's own sign-in data, which ties the sign-in to opening
    // the store afterwards.
    EXPECT_EQ(SignInPanel()->Shown(), store->SignInData());
    Tap(SignIn("LoginChoice"));
    TypeInto(SignIn("Login/Email"), "lena@example.com");
    TypeInto(SignIn("Login/Password"), "hunter2hunter2");
    // Cleared just before signing in, so the zero below covers everything the sign-in itself
    // sends.
    server->sent.clear();
    Tap(SignIn("Login/SignIn"));
    EXPECT_FALSE(Shown("SignIn"));
    EXPECT_TRUE(Shown("Panels/Store"));
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(server->Count(RequestCode::purchasesRequest), 0) << "held for the socket of the new account";
    // Plays the new connection opening, which lets the held request go, once.
    server->ReportConnection(true);
    EXPECT_EQ(server->Count(RequestCode::purchasesRequest), 1);
    EXPECT_EQ(log.Errors(), 0);
}

// ---- the support chat ----

std::string Conversation(const std::vector<std::array<const char*, 3>>& messages) {
    // Builds the server's answer from triples of user id, text and time. The values go in without
    // escaping, so they must not contain quotes or backslashes.
    std::string out = R"({"messages":[)";
    for (std::size_t i = 0; i < messages.size(); ++i) {
        if (i) out += ",";
        // Message ids follow the order of the input, "m0", "m1" and so on, not the times.
        out += R"({"messageId":"m)" + std::to_string(i) + R"(","userId":")" + messages[i][0] + R"(","messageText":")" +
               messages[i][1] + R"(","created":")" + messages[i][2] + R"("})";
    }
    return out + "]}";
}

// Adds ways to read the support panel. The menu is already open when a test starts, so the chat's
// first request has been sent too.
class MainMenuSupport : public MainMenuStore {
protected:
    // The texts of the panel's lines, without their markup, in order.
    std::vector<std::string> Lines() {
        std::vector<std::string> out;
        engine::GameObject* list = At("Panels/SupportChat/Card/Messages/Viewport/Content");
        for (engine::GameObject* line : list->Children()) {
            auto* text = line->GetComponent<engine::Text>();
            // Skips children that have no text or an empty one, so only real messages are
            // compared.
            if (!text || text->GetText().empty()) continue;
            // Strips the opening and closing noparse tags that surround text in a line, leaving
            // what the player reads.
            std::string plain = std::regex_replace(text->GetText(), std::regex("</?noparse>"), "");
            out.push_back(plain);
        }
        return out;
    }
    bool UnreadLit() { return Shown("MainMenu/Support/SupportChatIndicator"); }
};

TEST_F(MainMenuSupport, TheMenuStartsTheChatOnceAndTheButtonOpensItWithTheStoredMessages) {
    EXPECT_EQ(server->Count(RequestCode::supportChatUpdate), 1) << "the menu's creation starts the chat";
    // The newer message is given first on purpose: the panel must order them by time, with
    // 09:59:00 above 10:00:05.
    Deliver("supportChatUpdate", Conversation({{"support", "Welcome!", "2024-03-03 10:00:05"},
                                               {"7", "Hi", "2024-03-03 09:59:00"}}));
    EXPECT_TRUE(UnreadLit()) << "an update while the panel is closed";
    server->sent.clear();
    Tap("MainMenu/Support");
    EXPECT_TRUE(Shown("Panels/SupportChat"));
    // Opening asks again, with the player's id 7 as the data, but the lines below are already
    // there from the earlier update.
    EXPECT_EQ(Sent(), std::vector<std::string>{"supportChatUpdate 7"});
    EXPECT_EQ(Lines(), (std::vector<std::string>{" : 7: Hi", " : support: Welcome!"}));
}

// Sending is two requests in a fixed order: the message, then the question for the conversation
// that will contain it.
TEST_F(MainMenuSupport, HelloIsSentWithItsTimeThenTheConversationIsAskedFor) {
    Tap("MainMenu/Support");
    server->sent.clear();
    TypeInto("Panels/SupportChat/Card/Message", "hello");
    Tap("Panels/SupportChat/Card/Send");
    ASSERT_EQ(server->sent.size(), 2u);
    EXPECT_EQ(server->sent[0].code, RequestCode::supportMessage);
    // Read back into an object and checked field by field, because the time differs from run to
    // run and the text cannot be compared whole.
    auto message = Common::Serialization::JsonSerializer::Deserialize<Server::Data::SupportChatMessageData>(server->sent[0].data);
    // The message id carries the player's id as well, the same value as the user id.
    EXPECT_EQ(message.messageId, "7");
    EXPECT_EQ(message.userId, "7");
    EXPECT_EQ(message.messageText, "hello");
    // Only the shape of the time is checked, as in "2024-03-03 14:07:05".
    EXPECT_TRUE(std::regex_match(message.created.value_or(""), std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})")))
        << message.created.value_or("");
    EXPECT_EQ(Sent()[1], "supportChatUpdate 7");
    EXPECT_EQ(TextAt("Panels/SupportChat/Card/Message/Text Area/Text"), "") << "the input empties";

    // The server's answer reaches the open panel, not the unread mark.
    Deliver("supportChatUpdate", Conversation({{"7", "hello", "2024-03-03 14:07:05"}, {"support", "How can we help?", "2024-03-03 14:08:00"}}));
    EXPECT_EQ(Lines(), (std::vector<std::string>{" : 7: hello", " : support: How can we help?"}));
    EXPECT_FALSE(UnreadLit());
    // The notification has no data, so the message itself can only come with the conversation
    // asked for next.
    Deliver("supportMessage", "");
    EXPECT_EQ(Sent().back(), "supportChatUpdate 7") << "a notification asks for the conversation";
}

TEST_F(MainMenuSupport, SignedOutTheButtonOpensNothingAndUpdatesLightNothing) {
    // Signed out after the menu has started the chat, so the chat still receives updates and has
    // to ignore them.
    manager->PlayerAccount()->Authenticated = false;
    server->sent.clear();
    Tap("MainMenu/Support");
    EXPECT_FALSE(Shown("Panels/SupportChat"));
    EXPECT_TRUE(server->sent.empty());
    // The same kind of update lights the mark for a signed-in player whose panel is closed.
    Deliver("supportChatUpdate", Conversation({{"support", "Welcome!", "2024-03-03 10:00:05"}}));
    EXPECT_FALSE(UnreadLit());
}

}  // namespace
