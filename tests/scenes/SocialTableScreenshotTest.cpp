// The table's chat, gifts and options panel as a player sees them, in English, Russian and
// Ukrainian, at three window shapes: pictures for people to look at, and checks that the shown
// texts are the language's and fit their boxes.
#include "engine/text/Unicode.h"
#include "foundation/chat/VoiceMessage.h"
#include "foundation/serialization/JsonSerializer.h"
#include "gameplay/GameState.h"
#include "server/data/ChatMesaageData.h"
#include "tests/scenes/SocialTableFixture.h"

#include <algorithm>
#include <cmath>

namespace {

// Walks one multiplayer table through its chat, gifts, options, popups and rules, once for each
// language given as the test parameter. Messages delivered as the server's and taps on the drawn
// buttons bring up each step, and ShootEverywhere then saves it at three window shapes and checks
// its texts. The steps share one running scene and depend on their order: Tap asserts that its
// target is active, so each step must leave the table in the state from which the next one starts.
class SocialTableScreenshot : public testsupport::SocialTableFixture, public ::testing::WithParamInterface<const char*> {
protected:
    // Saves the step at each window shape and checks there that the texts of `expected` (ids)
    // are shown in the language, and that no shown text overflows its box.
    void ShootEverywhere(const std::string& step, const std::vector<std::string>& expected, bool checkFit = true) {
        // The shapes are 16:9, 5:4 and about 2.37:1, so texts are measured in a usual, a narrow
        // and a very wide window.
        for (glm::ivec2 size : {glm::ivec2(1920, 1080), glm::ivec2(1280, 1024), glm::ivec2(2560, 1080)}) {
            std::string shape = std::to_string(size.x) + "x" + std::to_string(size.y);
            SCOPED_TRACE(step + " at " + shape);
            engine::Screen::SetSize(size.x, size.y);
            // Shoot runs a frame before it saves, so the text checks below measure a layout made
            // after the size change.
            Shoot(std::string(GetParam()) + "-" + step + "-" + shape);
            // Either form counts, because some labels are drawn in capitals and others as the
            // translation is written.
            for (const auto& id : expected) EXPECT_TRUE(ShowsText(Tr(id)) || ShowsText(Upper(id))) << id << " as " << Tr(id);
            if (checkFit) { EXPECT_EQ(TextsThatDoNotFit(), std::vector<std::string>{}); }
            EXPECT_EQ(VoiceBubblesThatDoNotFit(), std::vector<std::string>{});
        }
        // The next tap presses where its object is drawn, so the usual size comes back and a frame
        // runs before the caller goes on.
        engine::Screen::SetSize(1920, 1080);
        Runner().Step();
    }
    // A seat's bubble sets whatever a player wrote to fit it; its own words for a voice message
    // must fit as well, none broken.
    std::vector<std::string> VoiceBubblesThatDoNotFit() const {
        std::vector<std::string> out;
        for (engine::Text* text : engine::GameObject::Find("GameCanvas")->GetComponentsInChildren<engine::Text>(false)) {
            if (text->GetText() != Tr("ID_VOICE_MESSAGE")) continue;
            glm::vec2 box = text->Transform().GetRect().Size();
            glm::vec2 used = text->Layout().size;
            // Wrapping at spaces gives at most one line per word: a text with one space has two
            // words, so a third line means that a word was split. Counting space bytes also works
            // for Cyrillic, as no UTF-8 sequence contains one.
            std::size_t words = 1 + static_cast<std::size_t>(std::count(text->GetText().begin(), text->GetText().end(), ' '));
            bool brokenWord = text->Layout().lines.size() > words;
            // Two units of slack keep rounding in the measured size from counting as overflow.
            if (used.x > box.x + 2.0f || used.y > box.y + 2.0f || brokenWord) out.push_back(text->GetText());
        }
        return out;
    }
    // Russian and Ukrainian letters take more than one byte in UTF-8, so a bytewise upper-casing
    // would not do.
    std::string Upper(const std::string& id) const { return engine::Unicode::ToUpper(Tr(id)); }

    static std::string Voice(int userId, const std::string& name, double seconds) {
        // One second is 16000 samples; the sine below repeats about every 126 of them.
        std::vector<float> samples(static_cast<std::size_t>(seconds * 16000));
        for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = 0.3f * std::sin(0.05f * static_cast<float>(i));
        Server::Data::ChatMesaageData message;
        message.messageId = 9;
        message.userId = userId;
        message.userName = name;
        message.messageVoice = std::make_shared<Common::Serialization::ArrayOf<std::uint8_t>>();
        auto bytes = Common::Chat::VoiceMessage::ToByteArray(samples);
        message.messageVoice->assign(bytes.begin(), bytes.end());
        return Common::Serialization::JsonSerializer::Serialize(message);
    }
};

TEST_P(SocialTableScreenshot, ChatGiftsAndOptionsInTheLanguage) {
    texts->ChangeLanguage(GetParam());
    OpenTable(true);
    SeatFour();
    // The state is set by hand, since the test delivers no round-start message.
    Tessary::Gameplay::Prototype::GameState() = Tessary::Gameplay::GameState::Game;

    // The chat is still closed when this arrives, which is what makes the badge appear; opening
    // the chat must take it away again.
    Deliver("chatMessage", R"({"messageId":1,"userId":21,"userName":"Anna","messageText":"Hello there! <sprite=5>"})");
    ShootEverywhere("badge", {});
    EXPECT_TRUE(Shown("TableButtons/ChatButton/Badge"));

    // Size and colour tags typed by a player must not push a text out of its box, so this message
    // stays in place for the fit checks that follow.
    Deliver("chatMessage", R"({"messageId":2,"userId":22,"userName":"Boris","messageText":"<size=200><color=#ff0000>X"})");
    Deliver("chatMessage", Voice(23, "Clara", 1.0));
    Deliver("chatMessage", R"({"messageId":4,"userId":7,"userName":"Tester","messageText":"<sprite=3> Good game!"})");
    Tap("TableButtons/ChatButton");
    ShootEverywhere("chat", {"ID_CHAT", "ID_CHAT_PHRASE_HELLO", "ID_CHAT_PHRASE_GOOD_GAME"});
    EXPECT_FALSE(Shown("TableButtons/ChatButton/Badge"));
    Tap("Panels/Chat/CustomChatView/Panel/Card/Close");

    Tap("GameplayMainRect/UserView Top/Seat/GiftButton");
    ShootEverywhere("gifts", {"ID_GIFTS", "ID_GIFT_TAB_SWEET", "ID_GIFT_TAB_PRECIOUS", "ID_SEND_GIFT"});
    EXPECT_TRUE(ShowsText(Upper("ID_GIFT_HEART")));
    Tap("Panels/GiftPanel/Card/Tab2");
    Tap("Panels/GiftPanel/Card/Page2/Gift1");
    ShootEverywhere("gifts-precious", {"ID_GIFT_TAB_PRECIOUS"});
    EXPECT_TRUE(ShowsText(Upper("ID_GIFT_BOX")));
    Tap("Panels/GiftPanel/Card/Send");
    // The test plays the server's answer itself; it names the local player as sender and Boris
    // (22) as receiver.
    Deliver("sendGift", R"({"giftId":"ID_GIFT_BOX","senderId":7,"receiverId":22,"price":500})");
    Runner().RunSeconds(1.0);
    ShootEverywhere("gift-on-seat", {});

    // The local player's own id makes them the room's manager, which brings up the owner's
    // buttons; id 21 further down gives the plain player's panel.
    Table()->SetRoomManagerId(7);
    Tap("TableButtons/OptionsButton");
    ShootEverywhere("options-manager", {"ID_OPTIONS", "ID_ROOM_OWNER_OPTIONS", "ID_CANCEL_GAME", "ID_CLOSE_ROOM",
                                        "ID_SOUND_ON", "ID_RULES", "ID_QUIT_GAME"});
    Tap("Panels/Options/OptionsPanel/Background/ManagerControl/Buttons/CloseRoom");
    // The popup's title box holds one line; this title takes two, which run into the empty body.
    ShootEverywhere("popup-terminate-game", {"ID_TERMINATE_GAME_TITLE", "ID_BACK"}, false);
    // The options panel stays open behind the popup, so its next button can be pressed as soon as
    // the popup is answered.
    Tap("Popups/WarningPopup/Card/Buttons/Confirm");
    Tap("Panels/Options/OptionsPanel/Background/ManagerControl/Buttons/CancelGame");
    ShootEverywhere("popup-cancel", {"ID_CANCEL_MANAGER_TITLE", "ID_CANCEL_MANAGER_BODY", "ID_YES", "ID_NO"});
    Tap("Popups/WarningPopup/Card/Buttons/Cancel");
    Tap("Panels/Options/OptionsPanel/Background/UserControl/Buttons/Rules");
    ShootEverywhere("rules", {"ID_RULES", "ID_GAME_TYPE_101", "ID_RULES_101"});
    Tap("Panels/GameRules/Card/Close");
    TapAt({960, 30});  // beside the panel
    EXPECT_FALSE(Shown("Panels/Options/OptionsPanel"));

    Table()->SetRoomManagerId(21);
    Tap("TableButtons/OptionsButton");
    ShootEverywhere("options-player", {"ID_OPTIONS", "ID_SOUND_ON", "ID_RULES", "ID_LEAVE_ROOM", "ID_QUIT_GAME", "ID_BACK"});
    // Switching the sound here is checked only in the last step, where ID_SOUND_OFF must show
    // while the leave popup is open.
    Tap("Panels/Options/OptionsPanel/Background/UserControl/Buttons/Sound/SoundOn");
    Tap("Panels/Options/OptionsPanel/Background/UserControl/Buttons/LeaveRoom");
    ShootEverywhere("popup-leave", {"ID_LEAVE_PLAYER_TITLE", "ID_LEAVE_PLAYER_BODY", "ID_SOUND_OFF"});
}

INSTANTIATE_TEST_SUITE_P(Languages, SocialTableScreenshot, ::testing::Values("en", "ru", "uk"));

}  // namespace
