// The table's chat as a player meets it in the game scene: lines as they are drawn, the unread
// badge, the bubbles on the seats, the quick phrases and emoticons sent at once, voice lines and
// the newest line kept in view.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Sprites.h"
#include "engine/text/Unicode.h"
#include "engine/ui/Button.h"
#include "engine/ui/Scrollbar.h"
#include "foundation/chat/VoiceMessage.h"
#include "foundation/serialization/JsonSerializer.h"
#include "server/data/ChatMesaageData.h"
#include "tests/scenes/SocialTableFixture.h"
#include "ui/lobby/chat/ChatNotificator.h"
#include "ui/lobby/chat/keyboards/CharItemView.h"
#include "ui/lobby/chat/keyboards/ScrollMoveHelper.h"
#include "ui/table/BubbleView.h"

#include <cmath>

namespace {

using Server::Data::ChatMesaageData;

// A chat message as the server relays it.
std::string Message(int id, int userId, const std::optional<std::string>& name, const std::string& text,
                    std::optional<std::size_t> voiceBytes = std::nullopt) {
    // The message goes through the game's own data class and serializer, so its fields are named
    // as the client reads them. Without `voiceBytes` the voice stays null, while 0 gives an array
    // that is there but empty; the last check on voice lines depends on that difference.
    ChatMesaageData message;
    message.messageId = id;
    message.userId = userId;
    message.userName = name;
    message.messageText = text;
    if (voiceBytes) {
        // At four bytes a sample, this makes at least as many bytes as asked for, and the resize
        // below cuts the rest. For 7 bytes it makes 2 samples, 8 bytes, and one byte is dropped.
        std::vector<float> samples(*voiceBytes / 4 + 1);
        for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = 0.25f * std::sin(0.03f * static_cast<float>(i));
        auto bytes = Common::Chat::VoiceMessage::ToByteArray(samples);
        bytes.resize(*voiceBytes);
        message.messageVoice = std::make_shared<Common::Serialization::ArrayOf<std::uint8_t>>();
        message.messageVoice->assign(bytes.begin(), bytes.end());
    }
    return Common::Serialization::JsonSerializer::Serialize(message);
}

// What a line shows: its characters, each emoticon as "#<n>".
std::string Drawn(const engine::Text& line) {
    // Reads the laid-out glyphs and not the text: a tag the layout has obeyed leaves no
    // characters, and a tag drawn as plain text appears as it was typed.
    std::string out;
    for (const auto& glyph : line.Layout().glyphs) {
        if (glyph.sprite) {
            // A sprite is known only by comparing it with the 24 emoticons; one that matches none
            // of them adds nothing to the result.
            for (int n = 0; n < 24; ++n)
                if (glyph.sprite == engine::Sprites::Get("Emoticon_" + std::to_string(n))) out += "#" + std::to_string(n);
        } else {
            engine::Unicode::Append(out, glyph.codePoint);
        }
    }
    return out;
}

// Each test starts with the table open and four players seated: the local player, id 7, at seat 0,
// and ids 21, 22 and 23 at seats 1 to 3. Messages come in as server JSON, and the tests read the
// result from the lines, the badge, the seats' bubbles and the effect pools. The chat itself
// starts closed.
class TableChat : public testsupport::SocialTableFixture {
protected:
    TableChat() {
        OpenTable();
        SeatFour();
    }
    // The lines that show a message, oldest first.
    std::vector<engine::Text*> Lines() const {
        std::vector<engine::Text*> out;
        // Children without a text and lines that are still empty are passed over, because the list
        // can hold a line that shows no message.
        for (engine::GameObject* line : Chat()->parent->Children())
            if (auto* text = line->GetComponent<engine::Text>(); text && !text->GetText().empty()) out.push_back(text);
        return out;
    }
    bool Badge() const { return Shown("TableButtons/ChatButton/Badge"); }
    Tessary::UI::BubbleView* Bubble(std::size_t seat) const { return Table()->usersView[seat]->bubleView.Get(); }
    int Played(const std::string& effect) const {
        auto effects = Container::ContainerManager::Get<Common::Effects::EffectsSystem>();
        // Takes the effect's pool to hold one item at rest: 1 means that the item is out, 0 that
        // it is still in. This is no count of plays; after three voice messages the result
        // expected is still 1.
        return 1 - effects->PoolOf(effect)->Size();
    }
    void OpenChat() { Tap("TableButtons/ChatButton"); }
    void CloseChat() { Tap("Panels/Chat/CustomChatView/Panel/Card/Close"); }
};

TEST_F(TableChat, LinesShowNamesAndTextsAsTypedAndOnlyExactEmoticonTags) {
    struct Case {
        int userId;
        std::optional<std::string> name;
        std::string text;
        std::string shown;
        bool own;
    };
    // One character more than a line shows: 500 are drawn and an ellipsis follows.
    std::string longText(501, 'a');
    // The same name does not make a line the player's own: "Tester" with id 7 or 0 is own, drawn
    // without a name and on the right, but with id 99 it is someone else. In a chat line an
    // emoticon tag has to match exactly, so 5 and 23 are drawn, while 24, 03, -1 and the
    // upper-case form stay as text.
    const Case cases[] = {
        {7, "Tester", "my own", "my own", true},
        {0, "Tester", "own without an id", "own without an id", true},
        {99, "Tester", "a namesake", "Tester : a namesake", false},
        {21, "Anna", "hi <sprite=5> and <sprite=23>", "Anna : hi #5 and #23", false},
        {21, "Anna", "<size=200><color=#ff0000>X", "Anna : <size=200><color=#ff0000>X", false},
        {21, "Anna", "<sprite=24><sprite=03><SPRITE=3><sprite=-1><b>", "Anna : <sprite=24><sprite=03><SPRITE=3><sprite=-1><b>", false},
        {21, "<b>Eve</b></noparse>", "\\n", "<b>Eve</b></noparse> : \\n", false},
        {12, std::nullopt, "12: help", " : 12: help", false},
        {22, "Boris", longText, "Boris : " + std::string(500, 'a') + "…", false},
    };
    OpenChat();
    for (std::size_t i = 0; i < std::size(cases); ++i)
        Deliver("chatMessage", Message(static_cast<int>(i + 1), cases[i].userId, cases[i].name, cases[i].text));
    auto lines = Lines();
    ASSERT_EQ(lines.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].text.substr(0, 40));
        EXPECT_EQ(Drawn(*lines[i]), cases[i].shown);
        EXPECT_EQ(lines[i]->alignment, cases[i].own ? engine::TextAlignment::TopRight : engine::TextAlignment::TopLeft);
    }
    // The model keeps each message whole.
    EXPECT_EQ(*Table()->ChatViewData()->Messages().back()->messageText, longText);
    // Shown again, the lines are drawn again in message order.
    CloseChat();
    OpenChat();
    lines = Lines();
    ASSERT_EQ(lines.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(Drawn(*lines[i]), cases[i].shown) << i;
    // Neither the missing name nor the broken markup may log an error.
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(TableChat, TheBadgeLightsWhileTheChatIsClosedAndTheSeatSaysIt) {
    Deliver("chatMessage", Message(1, 21, "Anna", "Hello <sprite=2>"));
    EXPECT_TRUE(Badge());
    // The player's words are wrapped in noparse so that tags typed by a player are not obeyed; the
    // emoticon's tag stands outside the wrapping so that it is.
    EXPECT_EQ(Bubble(1)->Message(), "<noparse>Hello </noparse><sprite=2>");
    EXPECT_EQ(Played("chat_message_received"), 1);
    // The waits add up: the bubble is up at 0.5 s and at 5.0 s and gone at 5.5 s. Changing one of
    // them shifts the checks after it.
    Runner().RunSeconds(0.5);
    EXPECT_TRUE(Bubble(1)->IsUp());
    Runner().RunSeconds(4.5);
    EXPECT_TRUE(Bubble(1)->IsUp()) << "the bubble stays 5 s";
    Runner().RunSeconds(0.5);
    EXPECT_FALSE(Bubble(1)->IsUp());

    OpenChat();
    EXPECT_FALSE(Badge());
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Drawn(*Lines()[0]), "Anna : Hello #2");
    Deliver("chatMessage", Message(2, 22, "Boris", "still open"));
    EXPECT_FALSE(Badge()) << "nothing to mark while the chat is open";
    EXPECT_EQ(Lines().size(), 2u);
    CloseChat();
    // The message that arrived while the chat was open counts as read, so closing does not light
    // the badge for it.
    EXPECT_FALSE(Badge());
    Deliver("chatMessage", Message(3, 23, "Clara", "after closing"));
    EXPECT_TRUE(Badge());
    // A spectator's message: chat and badge, no bubble anywhere.
    Deliver("chatMessage", Message(4, 555, "Watcher", "from the rail"));
    // The text is compared in its wrapped form, as a bubble stores it; without the noparse tags
    // the check would pass even if a bubble showed the message.
    for (std::size_t seat = 1; seat < 4; ++seat) EXPECT_NE(Bubble(seat)->Message(), "<noparse>from the rail</noparse>");
    EXPECT_EQ(Table()->ChatViewData()->Messages().size(), 4u);
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(TableChat, KeysSendTheirItemAtOnceAndTheEchoIsOwnWithoutABubble) {
    OpenChat();
    auto* emoticon = ChatKey("Emoticons", 3);
    ASSERT_NE(emoticon, nullptr);
    auto* key = emoticon->GetComponent<Tessary::UI::CharItemView>();
    // Item is what gets sent and the label is only for show. They have to stay apart: the label is
    // in upper case, and a chat line would draw <SPRITE=3> as plain characters.
    EXPECT_EQ(key->Item(), "<sprite=3>");
    EXPECT_EQ(key->_symbolText->GetText(), "<SPRITE=3>");
    EXPECT_EQ(Drawn(*key->_symbolText), "#3") << "the upper-case label still draws the emoticon";
    // The keys are numbered from 0 to 23, so 24 is the first one past the end.
    EXPECT_EQ(ChatKey("Emoticons", 24), nullptr) << "24 emoticons";
    Tap(emoticon);
    Tap(ChatKey("Phrases", 7));
    // Each tap has sent its own message without the send button. Both go out with id 0 and no
    // voice.
    EXPECT_EQ(Sent(Tessary::Server::RequestCode::chatMessage),
              (std::vector<std::string>{
                  R"({"messageId":0,"userId":7,"userName":"Tester","messageText":"<sprite=3>","messageVoice":null})",
                  R"({"messageId":0,"userId":7,"userName":"Tester","messageText":"Good game!","messageVoice":null})"}));
    auto* phrase = ChatKey("Phrases", 7)->GetComponent<Tessary::UI::CharItemView>();
    EXPECT_EQ(phrase->_symbolText->GetText(), "GOOD GAME!");
    EXPECT_EQ(Played("chat_message_sent"), 1);

    // Sending does not add a line by itself: after two sends and one echo from the server the chat
    // holds one line.
    Deliver("chatMessage", Message(5, 7, "Tester", "<sprite=3>"));
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Drawn(*Lines()[0]), "#3");
    EXPECT_EQ(Lines()[0]->alignment, engine::TextAlignment::TopRight);
    EXPECT_FALSE(Bubble(0)->IsUp()) << "the local seat shows no chat bubble";
}

TEST_F(TableChat, TheNewestLineStaysInViewUntilThePlayerScrolls) {
    OpenChat();
    // Thirty lines are more than the list shows at once, so there is something to scroll.
    for (int i = 0; i < 30; ++i) Deliver("chatMessage", Message(i + 1, 21, "Anna", "line " + std::to_string(i)));
    Runner().RunFrames(3);
    engine::Scrollbar* bar = Chat()->scrollbar.Get();
    EXPECT_FLOAT_EQ(bar->Value(), 0.0f) << "the newest line, at the bottom";
    EXPECT_TRUE(Chat()->AutoScroll());
    // The mouse wheel over the list counts as taking hold of it.
    engine::SimulatedInput::Scroll(engine::SimulatedInput::CenterOf(*Chat()->scrollMoveHelper->GetGameObject().Parent()),
                                   {0.0f, 3.0f});
    Runner().RunFrames(2);
    EXPECT_FALSE(Chat()->AutoScroll());
    // The position is kept to show that later frames do not pull the list back to the bottom while
    // the player holds it.
    float held = bar->Value();
    EXPECT_GT(held, 0.0f);
    Runner().RunFrames(5);
    EXPECT_FLOAT_EQ(bar->Value(), held);
    // A new message ends the player's hold: the list follows the newest line again and returns to
    // the bottom.
    Deliver("chatMessage", Message(31, 22, "Boris", "news"));
    Runner().RunFrames(3);
    EXPECT_TRUE(Chat()->AutoScroll());
    EXPECT_FLOAT_EQ(bar->Value(), 0.0f);
    // One press of the button moves the bar from 0 to 0.2 and, like the wheel, stops the list from
    // following.
    Tap("Panels/Chat/CustomChatView/Panel/Card/ScrollButtons/Up");
    EXPECT_FALSE(Chat()->AutoScroll());
    EXPECT_NEAR(bar->Value(), 0.2f, 1e-4f);
}

TEST_F(TableChat, VoiceLinesPlayTheirSamplesAndOversizedOnesAreCut) {
    struct Case {
        std::size_t bytes;
        int samples;
        bool warned;
    };
    // Four bytes make a sample and 16000 samples a second: 7 bytes give 1 sample, and 64000 bytes
    // give 16000. The last case is 4000 bytes, or 1000 samples, over the limit and is cut back to
    // 320000 samples, which is 20 s.
    const Case cases[] = {
        {7, 1, false},                                                     // a last partial sample is dropped
        {64000, 16000, false},                                             // one second
        {Common::Chat::VoiceMessage::MAX_VOICE_BYTES + 4000, 320000, true},  // past 20 s
    };
    OpenChat();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].bytes);
        // The log keeps counting through all the cases, so the count from before is taken off
        // below.
        int warnings = log.Count(engine::LogLevel::Warning, "cut to its first 20 seconds");
        Deliver("chatMessage", Message(static_cast<int>(i + 1), 23, "Clara", "", cases[i].bytes));
        engine::Text* line = Lines().back();
        EXPECT_EQ(line->GetText(), "<noparse>Clara</noparse> : \n\n");
        // The button is looked for among the line's children, while the audio source sits on the
        // line itself.
        auto* play = line->GetGameObject().GetComponentInChildren<engine::Button>();
        ASSERT_NE(play, nullptr);
        auto* source = line->GetGameObject().GetComponent<engine::AudioSource>();
        ASSERT_NE(source, nullptr);
        ASSERT_TRUE(source->Clip());
        EXPECT_EQ(source->Clip()->Samples(), cases[i].samples);
        EXPECT_EQ(source->Clip()->Frequency(), 16000);
        EXPECT_EQ(source->Clip()->Channels(), 1);
        EXPECT_EQ(source->Clip()->Name(), "recorded samples");
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "cut to its first 20 seconds") - warnings, cases[i].warned ? 2 : 0)
            << "the line and the bubble each cut it";
        EXPECT_EQ(Bubble(3)->Message(), "voice message");
    }
    EXPECT_EQ(Played("voice_message_received"), 1);
    // An empty voice array is a text message.
    Deliver("chatMessage", Message(9, 21, "Anna", "plain", 0));
    EXPECT_EQ(Drawn(*Lines().back()), "Anna : plain");
    EXPECT_EQ(Played("chat_message_received"), 1);
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(TableChat, ShowingAnotherChatLetsGoOfALinesClip) {
    // Delivered while the chat is closed; the line and its clip are looked at after the chat has
    // been opened.
    Deliver("chatMessage", Message(1, 23, "Clara", "", 64000));
    OpenChat();
    engine::Text* line = Lines().front();
    auto* source = line->GetGameObject().GetComponent<engine::AudioSource>();
    ASSERT_TRUE(source && source->Clip());
    // No send callback is needed, since nothing is sent from this chat.
    auto other = std::make_shared<Tessary::UI::ChatViewData>(nullptr);
    auto text = std::make_shared<ChatMesaageData>();
    text->userName = "Anna";
    text->messageText = "text";
    other->AddMessage(text);
    // The line object is used again for the other chat's first message, so `line` and `source`
    // stay valid and have to lose what the voice message left on them.
    Chat()->Show(other);
    Runner().Step();
    EXPECT_FALSE(source->Clip());
    // With false only active children are searched, so a button that exists but is hidden gives
    // null.
    EXPECT_FALSE(line->GetGameObject().GetComponentInChildren<engine::Button>(false)) << "the play button is hidden";
    EXPECT_EQ(Drawn(*line), "Anna : text");
}

}  // namespace
