// Gifts, chat and voice from the table through the table's own operations, against the test
// server over TLS: what goes out is read back from the server's record.
#include "tests/e2e/TableRoundsFixture.h"

#include "engine/audio/Microphone.h"
#include "foundation/chat/VoiceMessage.h"
#include "foundation/economics/ICurrency.h"
#include "foundation/serialization/JsonSerializer.h"
#include "server/data/ChatMesaageData.h"
#include "tests/support/DiskAudio.h"

#include <cmath>
#include <cstring>

namespace {

using namespace std::chrono_literals;

// Mono 32-bit float samples at the recording rate: a 440 Hz tone.
std::vector<std::uint8_t> Tone(double seconds) {
    // The length is seconds times FREQUENCY, one float per sample, at half of full amplitude.
    std::vector<float> s(static_cast<std::size_t>(seconds * Common::Chat::VoiceMessage::FREQUENCY));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = 0.5f * static_cast<float>(std::sin(2 * 3.14159265358979 * 440 * static_cast<double>(i) /
                                                  Common::Chat::VoiceMessage::FREQUENCY));
    std::vector<std::uint8_t> b(s.size() * sizeof(float));
    // The floats are copied as they lie in memory, without conversion, so the bytes can be
    // compared directly with what the microphone recorded.
    std::memcpy(b.data(), s.data(), b.size());
    return b;
}

class TableActionsSocial : public testsupport::TableRoundsFixture {
protected:
    float Coins() {
        // Gives -1 while the currencies are unknown or hold no coins, which the caller's check for
        // more than 0 turns into a failure.
        auto account = Service<Tessary::Application::ApplicationManager>()->PlayerAccount();
        if (const auto& currencies = account->Currencies())
            for (const auto& c : *currencies)
                if (c && c->CurrencyCode() == Common::Economics::CurrencyCode::coins) return c->Current();
        return -1;
    }
    int SeatOf(int id) {
        // The result is an index into the table's own views, which is what OnGiftClicked takes; it
        // need not equal the seat's index in the server's state. It is -1 when nobody with that id
        // is shown.
        for (std::size_t i = 0; i < Table()->usersView.size(); ++i)
            if (Table()->usersView[i] && Table()->usersView[i]->UserId() == id) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(TableActionsSocial, GiftsGoToTheSeatsPlayerOnlyWhenTheCoinsCoverThemAndNeverToAnEmptySeat) {
    ASSERT_TRUE(reached) << server.RecordJson();
    JoinSinglePlayer(0, 0);
    int coins = static_cast<int>(Coins());
    ASSERT_GT(coins, 0);
    auto state = RoomState();
    // With two seats the bot is whichever is not the local player: seats [7, localId] give 7.
    int bot = state["game"]["seats"][0] == localId ? state["game"]["seats"][1].get<int>() : state["game"]["seats"][0].get<int>();
    int botSeat = SeatOf(bot);
    ASSERT_GT(botSeat, 0);

    Table()->OnGiftClicked(botSeat);
    EXPECT_EQ(Table()->GiftReceiverId(), bot);
    // Both sides of the limit are tried: with 1000 coins a price of 1001 is refused and 1000 is
    // accepted. The single sendGift counted below also proves that the refused one sent nothing.
    EXPECT_FALSE(Table()->OnGiftButtonClcked(coins + 1, "rose")) << "one coin short";
    EXPECT_TRUE(Table()->OnGiftButtonClcked(coins, "rose")) << "an equal balance pays";
    ASSERT_TRUE(server.WaitFor("in", "sendGift"));
    auto sent = Of("in", "sendGift");
    ASSERT_EQ(sent.size(), 1u);
    auto gift = nlohmann::json::parse(sent[0].data);
    EXPECT_EQ(gift["receiverId"], bot);
    EXPECT_EQ(gift["senderId"], localId);
    EXPECT_EQ(gift["price"], coins);
    ASSERT_TRUE(Until([&] { return std::count(actions.begin(), actions.end(), "sendGift") > 0; }, 5s)) << "echoed";

    // Seats 2 and 3 of a two-player table are empty.
    int empty = -1;
    // An empty seat has a view whose user id is 0. The loop keeps the last one it finds, and -1
    // would mean there was none.
    for (int i = 0; i < static_cast<int>(Table()->usersView.size()); ++i)
        if (Table()->usersView[i] && Table()->usersView[i]->UserId() == 0) empty = i;
    ASSERT_GE(empty, 0);
    Table()->OnGiftClicked(empty);
    EXPECT_EQ(Table()->GiftReceiverId(), 0);
    // A price of 0 is always covered, so true tells only that the coins suffice. Nothing goes out
    // because the receiver is 0.
    EXPECT_TRUE(Table()->OnGiftButtonClcked(0, "rose"));
    // Gives a wrongly sent gift time to reach the server before the count.
    RunFor(0.3);
    EXPECT_EQ(Of("in", "sendGift").size(), 1u) << "nothing for an empty seat";
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "No player sits in seat"), 1);
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(TableActionsSocial, ATextAndASevenSecondVoiceMessageArriveWholeAtTheServer) {
    // Ten seconds of tone outlast the seven recorded, so the input does not run out first.
    auto input = Tone(10.0);
    testsupport::DiskAudio audio(input);
    ASSERT_TRUE(reached) << server.RecordJson();
    JoinSinglePlayer(0, 0);

    Table()->SendChatMessage("Guest", "good game");
    ASSERT_TRUE(server.WaitFor("in", "chatMessage"));
    auto text = nlohmann::json::parse(Of("in", "chatMessage")[0].data);
    EXPECT_EQ(text["messageText"], "good game");
    EXPECT_EQ(text["userId"], localId);

    Table()->CreateVoiceMessage();
    // The position counts samples, so seven seconds are seven times FREQUENCY. The deadline ends
    // the loop if the recording stalls, and the size check below then fails.
    const int seven = 7 * Common::Chat::VoiceMessage::FREQUENCY;
    auto end = std::chrono::steady_clock::now() + 20s;
    while (engine::Microphone::GetPosition() < seven && std::chrono::steady_clock::now() < end) Frame();
    Table()->StopRecordingVoiceMessage();
    ASSERT_TRUE(Table()->VoiceMessageData());
    // Copied before sending, because SendVoiceMessage clears the message's data.
    std::vector<std::uint8_t> recorded = *Table()->VoiceMessageData();
    ASSERT_GE(recorded.size(), static_cast<std::size_t>(seven) * sizeof(float));
    Table()->SendVoiceMessage();
    EXPECT_FALSE(Table()->VoiceMessageData());
    // Text and voice share the chatMessage action, so the voice message is the second one.
    ASSERT_TRUE(Until([&] { return Of("in", "chatMessage").size() == 2; }, 20s));
    auto voice = Common::Serialization::JsonSerializer::Deserialize<std::shared_ptr<Server::Data::ChatMesaageData>>(
        Of("in", "chatMessage")[1].data);
    ASSERT_TRUE(voice && voice->messageVoice);
    EXPECT_EQ(std::vector<std::uint8_t>(voice->messageVoice->begin(), voice->messageVoice->end()), recorded);
    // The recording is shorter than the tone, so it is compared with the tone's beginning.
    EXPECT_TRUE(std::equal(recorded.begin(), recorded.end(), input.begin())) << "the microphone's own samples";
    EXPECT_EQ(log.Errors(), 0);
}

}  // namespace
