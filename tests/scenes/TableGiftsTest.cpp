// Gifts at the table as a player meets them in the game scene: the gift panel opened from a
// seat's gift button, sending and its refusal, and the icon's flight between the seats.
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Image.h"
#include "engine/render/Sprites.h"
#include "engine/text/Unicode.h"
#include "foundation/economics/ICurrency.h"
#include "tests/scenes/SocialTableFixture.h"
#include "ui/table/GiftTableView.h"
#include "ui/table/GiftTweenView.h"

namespace {

using Tessary::Server::RequestCode;

// Opens the table with four seats taken and follows a gift in two separate halves. On the way out,
// taps on a seat's gift button, a tab, a gift and Send end in a request that the tests read from
// the fake server. On the way in, a delivered sendGift message makes the icon fly between two
// seats and stay at the receiver's. Coins are set straight on the account.
class TableGifts : public testsupport::SocialTableFixture {
protected:
    TableGifts() {
        OpenTable();
        SeatFour();
    }
    Tessary::UI::GiftTableView* Panel() const { return Table()->giftTableView.Get(); }
    static std::string Card(const std::string& rest) { return "Panels/GiftPanel/Card/" + rest; }
    bool SendEnabled() const { return Panel()->_sendButton->interactable; }
    // The selection marks of a page, drawn (true) or clear.
    static std::vector<bool> Marks(int page) {
        // The chosen state is read from the mark's picture, not from whether the mark is shown.
        // This also works for a page that is hidden, as when page 2 is checked after a change to
        // the first tab.
        std::vector<bool> out;
        for (int i = 0; i < 4; ++i) {
            auto* mark = At(Card("Page" + std::to_string(page) + "/Gift" + std::to_string(i) + "/Selected"));
            out.push_back(mark->GetComponent<engine::Image>()->sprite == engine::Sprites::Get("GiftRing"));
        }
        return out;
    }
    void Coins(int amount) { manager->PlayerAccount()->SetCurrency(Common::Economics::CurrencyCode::coins, amount); }
    // The gift icons in a seat's holder, and those of them shown.
    static std::vector<Tessary::UI::GiftTweenView*> Icons(std::size_t seat, bool shownOnly) {
        // Hidden icons are searched too, because the receiver's icon is already in the holder
        // while the gift is flying. `shownOnly` looks at the icon's own flag, so a hidden parent
        // makes no difference.
        auto* holder = At(std::string("GameplayMainRect/") + kSeatNames[seat] + "/Seat/Gifts");
        std::vector<Tessary::UI::GiftTweenView*> out;
        for (auto* icon : holder->GetComponentsInChildren<Tessary::UI::GiftTweenView>(true))
            if (!shownOnly || icon->GetGameObject().ActiveSelf()) out.push_back(icon);
        return out;
    }
    // In the order of the seat index: the local player, id 7, at the bottom, then 21, 22 and 23.
    static constexpr const char* kSeatNames[] = {"UserView Bottom", "UserView Left", "UserView Top", "UserView Right"};
    std::string GiftButton(std::size_t seat) const { return std::string("GameplayMainRect/") + kSeatNames[seat] + "/Seat/GiftButton"; }
};

TEST_F(TableGifts, ThePanelOpensOnTheFirstTabWithNothingChosen) {
    EXPECT_FALSE(Shown(GiftButton(0) )) << "no gift to oneself";
    Tap(GiftButton(2));
    EXPECT_EQ(Table()->GiftReceiverId(), 22);
    ASSERT_TRUE(Shown("Panels/GiftPanel"));
    EXPECT_TRUE(Shown(Card("Page1")));
    EXPECT_FALSE(Shown(Card("Page2")));
    EXPECT_FALSE(SendEnabled());
    EXPECT_EQ(Marks(1), (std::vector<bool>{false, false, false, false}));
    // The panel draws the names in upper case, so the translation is raised the same way before it
    // is looked for.
    for (const char* id : {"ID_GIFT_HEART", "ID_GIFT_FLOWER", "ID_GIFT_COFFEE", "ID_GIFT_CLOVER"})
        EXPECT_TRUE(ShowsText(engine::Unicode::ToUpper(Tr(id)))) << id;
    EXPECT_TRUE(ShowsText("150"));

    Tap(Card("Tab2"));
    EXPECT_TRUE(Shown(Card("Page2")));
    EXPECT_FALSE(Shown(Card("Page1")));
    // Gifts are numbered from 0, so this is the fourth gift of the second page, the crown for
    // 2000.
    Tap(Card("Page2/Gift3"));
    EXPECT_TRUE(SendEnabled());
    EXPECT_EQ(Marks(2), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(Panel()->Bet(), 2000);
    EXPECT_EQ(Panel()->GiftType(), "ID_GIFT_CROWN");
    // Another tab clears the choice.
    Tap(Card("Tab1"));
    EXPECT_FALSE(SendEnabled());
    // A bet of -1 means that no gift is chosen.
    EXPECT_EQ(Panel()->Bet(), -1);
    EXPECT_EQ(Marks(2), (std::vector<bool>{false, false, false, false}));
    // Chooses the flower and closes without sending, which leaves a choice behind for the panel's
    // next opening.
    Tap(Card("Page1/Gift1"));
    Tap(Card("Close"));
    EXPECT_FALSE(Shown("Panels/GiftPanel"));
    // Opened again: the first tab, nothing marked, send disabled; the stored choice stays.
    Tap(GiftButton(1));
    EXPECT_EQ(Table()->GiftReceiverId(), 21);
    EXPECT_TRUE(Shown(Card("Page1")));
    EXPECT_FALSE(SendEnabled());
    EXPECT_EQ(Marks(1), (std::vector<bool>{false, false, false, false}));
    // Closing does not reset the stored type, so a filled GiftType does not mean that a gift is
    // chosen; after opening, the disabled send button and the clear marks say that.
    EXPECT_EQ(Panel()->GiftType(), "ID_GIFT_FLOWER");
    EXPECT_EQ(log.Errors(), 0) << "no gift page is empty";
}

TEST_F(TableGifts, ASendPaysOnlyWhatTheCoinsCover) {
    struct Case {
        int coins;
        int tab;
        int gift;
        bool sent;
    };
    // The price may equal the balance: 500 coins pay for a gift of 500, and 499 do not.
    const Case cases[] = {
        {1000, 2, 3, false},  // 2000 for 1000 coins
        {1000, 1, 0, true},   // 50
        {500, 2, 1, true},    // exactly the balance
        {499, 2, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        Coins(c.coins);
        // The fake server keeps the requests of earlier cases, which would spoil the counts below.
        server->sent.clear();
        Tap(GiftButton(2));
        Tap(Card("Tab" + std::to_string(c.tab)));
        Tap(Card("Page" + std::to_string(c.tab) + "/Gift" + std::to_string(c.gift)));
        auto* refused = Panel()->_enoughtMoneyTween.Get();
        Tap(Card("Send"));
        if (c.sent) {
            EXPECT_FALSE(Shown("Panels/GiftPanel"));
            ASSERT_EQ(Sent(RequestCode::sendGift).size(), 1u);
            // The cases that are sent use one gift from each tab, the heart for 50 and the box for
            // 500, so the tab alone tells which id and price to expect.
            std::string id = c.tab == 1 ? "ID_GIFT_HEART" : "ID_GIFT_BOX";
            std::string price = c.tab == 1 ? "50" : "500";
            EXPECT_EQ(Sent(RequestCode::sendGift)[0],
                      R"({"giftId":")" + id + R"(","senderId":7,"receiverId":22,"price":)" + price + "}");
            EXPECT_EQ(manager->PlayerAccount()->Currencies()->front()->Current(), c.coins) << "the server's balance decides";
            continue;
        }
        EXPECT_TRUE(Shown("Panels/GiftPanel"));
        EXPECT_TRUE(Sent(RequestCode::sendGift).empty());
        EXPECT_TRUE(SendEnabled()) << "the gift stays chosen";
        EXPECT_TRUE(refused->Current().IsActive()) << "the refusal shakes the send button";
        // The wait outlasts the shake, so the second press has to start a new one and cannot pass
        // on the first still running.
        Runner().RunSeconds(0.6);
        EXPECT_FALSE(refused->Current().IsActive());
        Tap(Card("Send"));
        EXPECT_TRUE(refused->Current().IsActive()) << "a second press asks again";
        EXPECT_TRUE(Sent(RequestCode::sendGift).empty());
        // A refused gift leaves the panel open, so it is closed here before the next case taps the
        // seat's gift button; a sent one has closed it already.
        Tap(Card("Close"));
    }
}

TEST_F(TableGifts, AGiftFliesFromTheSenderToTheReceiverAndStays) {
    server->Deliver("sendGift", R"({"giftId":"ID_GIFT_DIAMOND","senderId":7,"receiverId":22,"price":1000})");
    auto* flying = engine::GameObject::Find("GameplayMainRect")->FindChild("GiftTweenView");
    ASSERT_NE(flying, nullptr);
    // Both holders have an icon as soon as the gift arrives. Their positions are the two ends of
    // the flight, and they are read before the test lets time pass, while the flying icon is still
    // at its start.
    ASSERT_EQ(Icons(0, false).size(), 1u);
    ASSERT_EQ(Icons(2, false).size(), 1u);
    glm::vec2 start = Icons(0, false)[0]->Transform().Position();
    glm::vec2 end = Icons(2, false)[0]->Transform().Position();
    EXPECT_LT(glm::length(flying->Transform().Position() - start), 2.0f);
    EXPECT_TRUE(Icons(2, true).empty()) << "the receiver's icon waits for the flight";
    EXPECT_EQ(flying->GetComponent<engine::Image>()->sprite, engine::Sprites::Get("Gift_3"));
    // One second is enough for the whole flight: the flying icon is then hidden at the receiver's
    // seat and the waiting icon there is shown.
    Runner().RunSeconds(1.0);
    EXPECT_LT(glm::length(flying->Transform().Position() - end), 2.0f);
    EXPECT_FALSE(flying->ActiveSelf());
    ASSERT_EQ(Icons(2, true).size(), 1u);
    EXPECT_EQ(Icons(2, true)[0]->giftIcon.Get()->sprite, engine::Sprites::Get("Gift_3"));
    EXPECT_TRUE(Icons(0, true).empty()) << "the sender's copy only marks the start";

    // A second gift leaves one more icon; an unknown gift keeps the template's picture.
    Deliver("sendGift", R"({"giftId":"ID_NO_SUCH_GIFT","senderId":21,"receiverId":22,"price":10})");
    Runner().RunSeconds(1.0);
    auto kept = Icons(2, true);
    ASSERT_EQ(kept.size(), 2u);
    // The icons come in the order of the gifts, so the second one belongs to the unknown id.
    EXPECT_EQ(kept[1]->giftIcon.Get()->sprite, engine::Sprites::Get("Gift_1"));
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(TableGifts, AGiftWithoutBothSeatsSkipsTheFlight) {
    // In the first message the receiver, 0, has no seat, and in the second the sender, 555. One
    // missing seat is enough to skip the flight, with one warning for each gift.
    for (const char* data : {R"({"giftId":"ID_GIFT_STAR","senderId":7,"receiverId":0,"price":300})",
                             R"({"giftId":"ID_GIFT_STAR","senderId":555,"receiverId":21,"price":300})"}) {
        SCOPED_TRACE(data);
        int warnings = log.Count(engine::LogLevel::Warning, "has no seat to fly between");
        Deliver("sendGift", data);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "has no seat to fly between") - warnings, 1);
    }
    // The player who does have a seat gets no icon either, so nothing is left behind in a holder.
    for (std::size_t seat = 0; seat < 4; ++seat) EXPECT_TRUE(Icons(seat, false).empty());
    EXPECT_FALSE(engine::GameObject::Find("GameplayMainRect")->FindChild("GiftTweenView"));
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(TableGifts, AFlightThatOutlivesItsSceneDoesNothing) {
    Deliver("sendGift", R"({"giftId":"ID_GIFT_CROWN","senderId":7,"receiverId":23,"price":2000})");
    // The scene is loaded again while the gift is in the air, so the flight's objects go before it
    // has ended.
    Scenes().LoadScene("Game");
    // Longer than the one second in which a flight ends, so the end of this one falls within the
    // wait.
    Runner().RunSeconds(1.5);
    EXPECT_NE(Table(), nullptr);
    EXPECT_EQ(log.Errors(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Exception, ""), 0);
}

}  // namespace
