// The seats' speech bubbles with the longest things players send, as a player sees them in
// English, Russian and Ukrainian at three window shapes: the quick phrases, a long typed message,
// a row of emoticons and a pass, each kept inside its bubble.
#include "gameplay/GameState.h"
#include "tests/scenes/SocialTableFixture.h"
#include "ui/table/BubbleView.h"

#include "foundation/serialization/JsonSerializer.h"
#include "server/data/ChatMesaageData.h"

namespace {

// A long message typed in each language.
std::string LongMessage(const std::string& language) {
    // Languages other than ru and uk get the English text below.
    if (language == "ru") return "Отличная партия, спасибо всем! Давайте сыграем ещё одну, я ставлю вдвое больше";
    if (language == "uk") return "Чудова партія, дякую всім! Зіграймо ще одну, я ставлю вдвічі більше";
    return "What a game, thank you all! Let us play one more, I will put twice the bet on the table";
}

// The parameter is the language code, used to switch the texts, choose the long message and name
// the pictures.
class SeatBubblesScreenshot : public testsupport::SocialTableFixture, public ::testing::WithParamInterface<const char*> {
protected:
    // The user id serves as message id too, so the three senders of a step have different ones.
    static std::string Chat(int userId, const std::string& text) {
        Server::Data::ChatMesaageData message;
        message.messageId = userId;
        message.userId = userId;
        message.userName = "Player";
        message.messageText = text;
        return Common::Serialization::JsonSerializer::Serialize(message);
    }
    Tessary::UI::BubbleView* BubbleOf(std::size_t seat) const { return Table()->usersView[seat]->bubleView.Get(); }
};

TEST_P(SeatBubblesScreenshot, LongMessagesStayInTheirBubbles) {
    // The language is switched before the table opens and before the phrases are looked up with
    // Tr.
    texts->ChangeLanguage(GetParam());
    OpenTable();
    SeatFour();
    Tessary::Gameplay::Prototype::GameState() = Tessary::Gameplay::GameState::Game;
    std::string smileys;
    // Runs through sprites 0 to 23 twice, which makes the row too long for a bubble.
    for (int i = 0; i < 48; ++i) smileys += "<sprite=" + std::to_string(i % 24) + ">";

    // The three texts are sent by users 21, 22 and 23; seat 0 gets the pass instead.
    struct Step {
        const char* name;
        std::string left, top, right;
    };
    const Step steps[] = {
        {"phrases", Tr("ID_CHAT_PHRASE_HURRY"), Tr("ID_CHAT_PHRASE_WELL_PLAYED"), Tr("ID_CHAT_PHRASE_GOOD_GAME")},
        {"long", LongMessage(GetParam()), smileys, Tr("ID_CHAT_PHRASE_NICE") + " " + LongMessage(GetParam())},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        Deliver("chatMessage", Chat(21, step.left));
        Deliver("chatMessage", Chat(22, step.top));
        Deliver("chatMessage", Chat(23, step.right));
        Table()->usersView[0]->ShowMessageBubble(std::string("PASSED"), 60.0f);
        Runner().RunSeconds(0.5);
        // The shapes are 16:9, 4:3 and 20:9. The bubbles stay up across the three, so each must be
        // laid out again for the new window.
        for (glm::ivec2 size : {glm::ivec2(1920, 1080), glm::ivec2(1024, 768), glm::ivec2(2400, 1080)}) {
            std::string shape = std::to_string(size.x) + "x" + std::to_string(size.y);
            SCOPED_TRACE(shape);
            engine::Screen::SetSize(size.x, size.y);
            Shoot(std::string("bubbles-") + step.name + "-" + GetParam() + "-" + shape);
            EXPECT_EQ(TextsThatDoNotFit(), std::vector<std::string>{});
            for (std::size_t seat = 0; seat < 4; ++seat)
                EXPECT_TRUE(BubbleOf(seat)->IsUp()) << seat;
        }
        // The phrases are shown whole; the long texts are cut.
        const bool cut = std::string(step.name) == "long";
        // A cut text ends in an ellipsis, the character looked for here. Seat 0 is left out
        // because it shows the pass, which is compared whole below.
        for (std::size_t seat = 1; seat < 4; ++seat)
            EXPECT_EQ(BubbleOf(seat)->_text->GetText().ends_with("\u2026"), cut) << BubbleOf(seat)->_text->GetText();
        EXPECT_EQ(BubbleOf(0)->_text->GetText(), "PASSED");
        // The next step's messages should arrive at the first window size again, not at the last
        // one tried, and after a pause from this step's.
        engine::Screen::SetSize(1920, 1080);
        Runner().RunSeconds(6.0);
    }
}

// Each language is a test of its own, with its code in the picture names, as in
// bubbles-long-ru-1024x768.
INSTANTIATE_TEST_SUITE_P(Languages, SeatBubblesScreenshot, ::testing::Values("en", "ru", "uk"));

}  // namespace
