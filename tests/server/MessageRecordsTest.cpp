/*
 * Fixes the exact JSON text of the message records and checks that this text reads back into equal
 * records. A golden case joins a function that builds a record with the text expected of it; one
 * parameterised test writes the record, compares the texts, then parses the expected text and
 * compares the result with a newly built record. The separate tests after it cover what such a
 * comparison does not show by itself: shared identity, absent members, tile equality, the hand's
 * event, date parsing and enumeration names. Key order counts throughout, since texts are compared
 * as whole strings.
 */
#include "foundation/serialization/JsonSerializer.h"
#include "server/data/BalanceData.h"
#include "server/data/CancelGameData.h"
#include "server/data/ChatMesaageData.h"
#include "server/data/ConfirmGameData.h"
#include "server/data/ConfirmRoundData.h"
#include "server/data/CurrencyData.h"
#include "server/data/FilterType.h"
#include "server/data/FittedDomino.h"
#include "server/data/GameProgressData.h"
#include "server/data/JoinRoomData.h"
#include "server/data/PurchaseData.h"
#include "server/data/PurchasesData.h"
#include "server/data/RebuyData.h"
#include "server/data/RewardData.h"
#include "server/data/RoomManagmentData.h"
#include "server/data/RoomsData.h"
#include "server/data/Round.h"
#include "server/data/RoundOverData.h"
#include "server/data/StatsData.h"
#include "server/data/SupportChatData.h"
#include "server/data/TransactionData.h"
#include "server/data/TransactionTypes.h"
#include "tests/support/RecordEquality.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using namespace Server::Data;
using namespace Common::Serialization;
using InternalAssets::Scripts::Server::Data::CancelGameData;
using Tessary::Gameplay::GameSide;
using Tessary::Server::CurrencyData;
using Tessary::Server::PurchaseData;
using Tessary::Server::RoundOverData;
using testsupport::RecordsEqual;

// The defaults are the values the expected texts show for a plain tile: side "C" and ownerId 0.
std::shared_ptr<Tile> MakeTile(int t, int b, GameSide side = GameSide::C, int owner = 0) {
    auto tile = std::make_shared<Tile>(t, b);
    tile->side = side;
    tile->ownerId = owner;
    return tile;
}

std::shared_ptr<Player> MakePlayer(int id, const char* name) {
    auto player = std::make_shared<Player>();
    player->user = std::make_shared<User>();
    player->user->id = id;
    player->user->userName = name;
    player->team = 1;
    player->additionalTime = 2.5f;
    return player;
}

// The text of MakePlayer(5, "ann") without its closing brace, so a case can end it with "}" alone
// or first add `,"$id":"1"` when the player is shared.
constexpr const char* kPlayer5 =
    R"({"User":{"id":5,"userType":null,"coins":0,"userName":"ann","email":null,"password":null,"score":0,)"
    R"("accessToken":null},"team":1,"score":0,"memoryScore":0,"totalScore":0,"additionalTime":2.5,)"
    R"("isSpectator":false,"Hand":null)";

// Keeps the record's type inside the two functions, so cases of different types fit in one vector
// and one parameterised test can run them.
struct Golden {
    // Also becomes the test's name, so it must be unique among the cases and hold only letters,
    // digits and underscores.
    std::string name;
    std::string expected;
    std::function<std::string()> write;
    std::function<::testing::AssertionResult(const std::string&)> readBack;
};

// T has to be named by the caller, because it cannot be deduced from a lambda passed as
// std::function. Both closures hold their own copy of `make`.
template <typename T>
Golden Case(std::string name, std::function<T()> make, std::string expected) {
    return Golden{std::move(name), std::move(expected), [make] { return JsonSerializer::Serialize(make()); },
                  [make](const std::string& text) {
                      // Builds the record anew for the comparison, so it shares no objects with
                      // the one that was serialised.
                      return RecordsEqual(make(), JsonSerializer::Deserialize<T>(text));
                  }};
}

// A case for a record nobody has filled in: its text shows the initial value of each written
// member, for instance `{"number":0}` for Round.
template <typename T>
Golden Fresh(std::string name, std::string expected) {
    return Case<std::shared_ptr<T>>(std::move(name), [] { return std::make_shared<T>(); }, std::move(expected));
}

std::vector<Golden> GoldenCases() {
    std::vector<Golden> cases;
    cases.push_back(Case<std::shared_ptr<Tile>>("Tile", [] { return MakeTile(6, 4, GameSide::L, 3); },
                                                R"({"ownerId":3,"isMine":false,"T":6,"B":4,"side":"L","isTweenOnly":false})"));
    cases.push_back(Case<std::shared_ptr<Hand>>(
        "HandPropertiesBeforeFields",
        [] {
            // The expected text puts ownerId and tiles ahead of IsStatsView and isGameProgress,
            // whatever order they are assigned in here. IsStatsView is left at its initial false
            // and is still written.
            auto hand = std::make_shared<Hand>();
            hand->ownerId = 2;
            hand->isGameProgress = true;
            hand->tiles = MakeList<std::shared_ptr<Tile>>({MakeTile(1, 2)});
            return hand;
        },
        R"({"ownerId":2,"tiles":[{"ownerId":0,"isMine":false,"T":1,"B":2,"side":"C","isTweenOnly":false}],)"
        R"("IsStatsView":false,"isGameProgress":true})"));
    // The keys are "User" and "Hand" with capitals, although the C++ member is `user`; the unset
    // hand is written as null, not left out.
    cases.push_back(Case<std::shared_ptr<Player>>("PlayerKeysUserAndHand", [] { return MakePlayer(5, "ann"); },
                                                  std::string(kPlayer5) + "}"));
    cases.push_back(Case<std::shared_ptr<RoomManagmentData>>(
        "SharedPlayerWrittenOnceWithIdThenRef",
        [] {
            auto data = std::make_shared<RoomManagmentData>();
            // One object goes into both lists. Its first appearance is written in full with "$id"
            // after its other members, the second only as a "$ref" to that id. The player of the
            // case above appears once and gets no "$id".
            auto player = MakePlayer(5, "ann");
            // A new record already has an empty kickedUsers list but a null users list, so one can
            // be appended to while the other has to be assigned.
            data->kickedUsers->push_back(player);
            data->roomManager = 7;
            data->users = MakeList<std::shared_ptr<Player>>({player});
            return data;
        },
        std::string(R"({"kickedUsers":[)") + kPlayer5 + R"(,"$id":"1"}],"roomManager":7,"users":[{"$ref":"1"}]})"));
    cases.push_back(Case<std::shared_ptr<StepData>>(
        "StepData",
        [] {
            // The constructor takes extra before closed, while the text writes closed first: the
            // arguments 2, 1, 10 come out as "closed":1, "extra":2, "points":10. The step's side R
            // is separate from the tile's own side, which stays "C".
            auto step = std::make_shared<StepData>(
                4, MakeTile(3, 3), GameSide::R, MakeArray<std::shared_ptr<Tile>>({MakeTile(0, 1, GameSide::T)}), 2,
                1, 10);
            step->tileSum = 6;
            return step;
        },
        R"({"playerId":4,"tile":{"ownerId":0,"isMine":false,"T":3,"B":3,"side":"C","isTweenOnly":false},)"
        R"("side":"R","exposed":[{"ownerId":0,"isMine":false,"T":0,"B":1,"side":"T","isTweenOnly":false}],)"
        R"("closed":1,"extra":2,"points":10,"tileSum":6,"vertical":null})"));
    cases.push_back(Case<std::shared_ptr<StartGameData>>(
        "StartGameData",
        [] {
            auto room = std::make_shared<RoomData>();
            room->roomid = "r1";
            room->gameType = "DOMINO101";
            room->usersAmount = 2;
            room->actionTime = 30;
            auto rules = std::make_shared<SpecialRules>();
            rules->seka = true;
            std::vector<std::shared_ptr<Player>> players{MakePlayer(5, "ann")};
            // The arguments run players, manager, room, rules, but the text runs players,
            // specialRules, room, roomManager. Room members not set above appear with their
            // initial null, false or 0.
            return std::make_shared<StartGameData>(players, 5, room, rules);
        },
        std::string(R"({"players":[)") + kPlayer5 +
            R"(}],"specialRules":{"highlighting":false,"seka":true,"whitewash":false},)"
            R"("room":{"roomid":"r1","name":null,"gameType":"DOMINO101","isPublic":false,"usersAmount":2,"bet":0,)"
            R"("actionTime":30,"password":null,"status":null,"isMultiplayer":false},"roomManager":5})"));
    cases.push_back(Case<std::shared_ptr<CurrencyData>>(
        "CurrencyDataByName",
        [] {
            auto data = std::make_shared<CurrencyData>();
            // Written by name, as "RM", not as the enumerator's number.
            data->currencyCode = Common::Economics::CurrencyCode::RM;
            data->coins = 250;
            return data;
        },
        R"({"currencyCode":"RM","coins":250})"));
    cases.push_back(Case<std::shared_ptr<ChatMesaageData>>(
        "ChatWithVoiceBytesAndEscapedText",
        [] {
            auto chat = std::make_shared<ChatMesaageData>();
            chat->messageId = 1;
            chat->userId = 5;
            chat->userName = "ann";
            chat->messageText = "caf\xC3\xA9 {";
            // The voice bytes are written as an array of numbers, not as encoded text; 0, 128 and
            // 255 cover both ends of a byte and the first value a signed byte could not hold.
            chat->messageVoice = MakeArray<std::uint8_t>({0, 128, 255});
            return chat;
        },
        R"({"messageId":1,"userId":5,"userName":"ann","messageText":"caf\u00e9 {","messageVoice":[0,128,255]})"));
    cases.push_back(Case<std::shared_ptr<SupportChatData>>(
        "SupportChatOfValueMessages",
        [] {
            auto chat = std::make_shared<SupportChatData>();
            // These messages are held by value, not through pointers, and the creation time stays
            // the text it was given in both directions.
            chat->messages = MakeList<SupportChatMessageData>({{"1", "2", "hi", "2024-01-02T03:04:05"}});
            return chat;
        },
        R"({"messages":[{"messageId":"1","userId":"2","messageText":"hi","created":"2024-01-02T03:04:05"}]})"));
    cases.push_back(Case<std::shared_ptr<StatsData>>(
        "StatsDataKeyUser",
        [] {
            auto stats = std::make_shared<StatsData>();
            stats->statsFilter = "Type_101_2p";
            // An empty user is still an object with all its keys, unlike topPlayers, which is
            // never assigned and comes out as null.
            stats->user = std::make_shared<User>();
            stats->lastGames = MakeArray<std::shared_ptr<LastGameData>>({std::make_shared<LastGameData>()});
            return stats;
        },
        R"({"userId":0,"statsFilter":"Type_101_2p","gameUserAmount":0,"User":{"id":0,"userType":null,"coins":0,)"
        R"("userName":null,"email":null,"password":null,"score":0,"accessToken":null},"topPlayers":null,)"
        R"("playerPosition":0,"losses":0,"wins":0,"lastGames":[{"gameID":0,"score":0,"isWin":false}]})"));
    // Initial values of every record.
    cases.push_back(Fresh<RoomsData>("NewRoomsData", R"({"rooms":[]})"));
    cases.push_back(Fresh<JoinRoomData>("NewJoinRoomData", R"({"forceCreate":false,"user":null,"room":null})"));
    // remainTime is written as 0.0 here but as 0 in RoundOverData below: a real number keeps its
    // decimal point even when it is whole. The steps and gifts lists start empty, not null.
    cases.push_back(Fresh<GameProgressData>(
        "NewGameProgressData", R"({"isGreen":false,"stepData":null,"additionalTimer":null,"round":0,)"
                               R"("remainTime":0.0,"gameData":null,"steps":[],"gifts":[]})"));
    cases.push_back(Fresh<ConfirmGameData>("NewConfirmGameData", R"({"remainTime":0.0,"gameData":null})"));
    cases.push_back(Fresh<ConfirmRoundData>("NewConfirmRoundData", R"({"id":0,"remainTime":0.0})"));
    cases.push_back(Fresh<RebuyData>("NewRebuyData",
                                     R"({"playerId":0,"tiles":null,"exposed":null,"closed":0,"extra":0})"));
    cases.push_back(Fresh<RoomManagmentData>("NewRoomManagmentData",
                                             R"({"kickedUsers":[],"roomManager":0,"users":null})"));
    cases.push_back(Fresh<GiftSendData>("NewGiftSendData",
                                        R"({"giftId":null,"senderId":0,"receiverId":0,"price":0})"));
    cases.push_back(Fresh<SupportChatData>("NewSupportChatData", R"({"messages":null})"));
    cases.push_back(Fresh<CancelGameData>("NewCancelGameData",
                                          R"({"userId":0,"cancelGame":false,"approved":false,"holded":false})"));
    // playAnimation is the one member here that does not start as null, zero or false, so a text
    // that leaves it out must not switch the animation off.
    cases.push_back(Fresh<RoundOverData>(
        "NewRoundOverDataPlaysTheAnimation",
        R"({"winners":null,"remainTime":0,"round":0,"score":0,"bet":0,"bank":0,"extra":null,"closed":null,)"
        R"("gameData":null,"playAnimation":true})"));
    cases.push_back(Fresh<PurchaseData>("NewPurchaseData", R"({"purchaseId":null,"price":0})"));
    cases.push_back(Fresh<Tessary::Server::TransactionData>(
        "NewTransactionData",
        R"({"transactionId":0,"userId":null,"result":null,"error":null,"amount":0,"description":null})"));
    cases.push_back(Fresh<Tessary::Server::BalanceData>("NewBalanceData", R"({"currencies":null})"));
    cases.push_back(Fresh<Tessary::Server::PurchasesData>("NewPurchasesData", R"({"purchases":[]})"));
    cases.push_back(Fresh<RewardData>("NewRewardData",
                                      R"({"winner":null,"round":0,"scorePoints":0,"bet":0,"bank":0,)"
                                      R"("startGameData":null,"boneyardTiles":null,"closedTiles":null})"));
    cases.push_back(Fresh<Round>("NewRound", R"({"number":0})"));
    cases.push_back(Fresh<FittedDomino>("NewFittedDomino", R"({"s":"C","d":null})"));
    cases.push_back(Fresh<ChatMesaageData>(
        "NewChatMesaageData",
        R"({"messageId":0,"userId":0,"userName":null,"messageText":null,"messageVoice":null})"));
    return cases;
}

class RecordText : public ::testing::TestWithParam<Golden> {};

TEST_P(RecordText, IsWrittenExactlyAndReadsBackEqual) {
    const Golden& c = GetParam();
    EXPECT_EQ(c.write(), c.expected);
    // Parses the expected text, not the one just written, so a fault in writing does not also fail
    // the reading check.
    EXPECT_TRUE(c.readBack(c.expected));
}

INSTANTIATE_TEST_SUITE_P(MessageRecords, RecordText, ::testing::ValuesIn(GoldenCases()),
                         [](const auto& info) { return info.param.name; });

TEST(MessageRecords, SharedPlayerReadsBackAsOneObject) {
    auto data = JsonSerializer::Deserialize<std::shared_ptr<RoomManagmentData>>(
        std::string(R"({"kickedUsers":[)") + kPlayer5 + R"(,"$id":"1"}],"roomManager":7,"users":[{"$ref":"1"}]})");
    ASSERT_EQ(data->kickedUsers->size(), 1u);
    ASSERT_EQ(data->users->size(), 1u);
    // Compares the two shared pointers, so it holds only when the "$ref" leads to the very object
    // read under "$id"; an equal copy would fail.
    EXPECT_EQ((*data->kickedUsers)[0], (*data->users)[0]);
    EXPECT_EQ((*data->users)[0]->user->userName, "ann");
}

TEST(MessageRecords, MissingMembersKeepTheirInitialValues) {
    // Only `round` is in the text, so playAnimation has to keep the true set at construction.
    // Likewise steps below stays an empty list and the hand's tiles stay null.
    auto round = JsonSerializer::Deserialize<std::shared_ptr<RoundOverData>>(R"({"round":2})");
    EXPECT_TRUE(round->playAnimation);
    EXPECT_EQ(round->round, 2);
    auto progress = JsonSerializer::Deserialize<std::shared_ptr<GameProgressData>>(R"({"round":1})");
    ASSERT_TRUE(progress->steps);
    EXPECT_TRUE(progress->steps->empty());
    auto hand = JsonSerializer::Deserialize<std::shared_ptr<Hand>>(R"({"ownerId":3})");
    EXPECT_FALSE(hand->tiles);
    // A key the record does not know is passed over together with its array value, and the members
    // around it are still read.
    auto step = JsonSerializer::Deserialize<std::shared_ptr<StepData>>(R"({"side":"N","unknown":[1]})");
    EXPECT_EQ(step->side, GameSide::N);
    EXPECT_FALSE(step->tile);
}

TEST(Tile, EqualityIgnoresOrderOwnerAndSideButTextDoesNot) {
    Tile a(6, 4), b(4, 6), c(6, 3);
    b.side = GameSide::L;
    b.ownerId = 9;
    // 6-4 equals 4-6 even though side and owner differ, but the texts below keep the order each
    // tile was built with: "6|4" and "4|6".
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a.IsEquels(b));
    EXPECT_FALSE(a != b);
    EXPECT_FALSE(a == c);
    EXPECT_TRUE(a != c);
    // Only one side differs: still not equal, so != holds (it negates ==).
    EXPECT_TRUE(Tile(6, 4) != Tile(6, 5));
    EXPECT_EQ(a.ToString(), "6|4");
    EXPECT_EQ(b.ToString(), "4|6");
    std::shared_ptr<Tile> none;
    // Compares the pointer itself; Tile's own == takes no part, so a null tile is never looked
    // into.
    EXPECT_TRUE(none == nullptr);
}

TEST(Hand, AddTileMakesTheListThenAnnouncesTheTile) {
    Hand hand;
    std::vector<std::tuple<std::shared_ptr<Tile>, int, glm::vec3, bool>> added;
    engine::ScopedConnection c = hand.TileAdded.Add(
        [&](std::shared_ptr<Tile> tile, int n, glm::vec3 at, bool flag) { added.emplace_back(tile, n, at, flag); });
    auto tile = MakeTile(2, 5);
    // A new hand has no list yet (its tiles are null), so the first add has to make one; the
    // second add below goes into the same list and brings it to two.
    hand.AddTile(tile, glm::vec3(1, 2, 3));
    ASSERT_TRUE(hand.tiles);
    EXPECT_EQ(hand.tiles->size(), 1u);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(std::get<0>(added[0]), tile);
    // The number announced with the first tile is 0, not the list's size after the add, which is
    // 1.
    EXPECT_EQ(std::get<1>(added[0]), 0);
    EXPECT_EQ(std::get<2>(added[0]), glm::vec3(1, 2, 3));
    EXPECT_TRUE(std::get<3>(added[0]));
    hand.AddTile(MakeTile(1, 1), glm::vec3(0));
    EXPECT_EQ(hand.tiles->size(), 2u);
}

TEST(StartGameData, CopiesThePlayersIntoANewArray) {
    std::vector<std::shared_ptr<Player>> players{MakePlayer(1, "a"), MakePlayer(2, "b")};
    StartGameData data(players, 2, nullptr, nullptr);
    // Emptying the caller's vector leaves the record with its two players, which shows it holds an
    // array of its own. The null room and rules are accepted.
    players.clear();
    ASSERT_TRUE(data.players);
    EXPECT_EQ(data.players->size(), 2u);
    EXPECT_EQ(data.roomManager, 2);
}

TEST(SupportChatMessageData, CreatedTextReadAsADate) {
    using namespace std::chrono;
    struct Case {
        std::optional<std::string> created;
        SupportChatMessageData::DateTime expected;
    };
    auto day = sys_days(2024y / 3 / 1);
    auto zero = SupportChatMessageData::ZeroDateTime();
    // Missing, empty and unreadable texts all give the zero date, as does 2024-02-30, which is not
    // rolled over into March. A time without an offset is taken as it stands, ".5Z" adds 500 ms,
    // and "+02:00" is subtracted, so 12:30 becomes 10:30. "03/01/2024" is read month first, as 1
    // March.
    for (const Case& c : {Case{std::nullopt, zero}, Case{"", zero}, Case{"not a date", zero},
                          Case{"2024-03-01", day}, Case{"2024-03-01T12:30:00", day + 12h + 30min},
                          Case{"2024-03-01 12:30:00.5Z", day + 12h + 30min + 500ms},
                          Case{"2024-03-01T12:30:00+02:00", day + 10h + 30min},
                          Case{"03/01/2024 12:30:00", day + 12h + 30min}, Case{"2024-02-30", zero}}) {
        SCOPED_TRACE(c.created.value_or("<null>"));
        SupportChatMessageData message("1", "2", "hi", c.created);
        EXPECT_EQ(message.GetCreateDateTime(), c.expected);
    }
    // Undated messages sort before every dated one.
    std::vector<SupportChatMessageData> messages{{"1", "u", "b", "2020-01-01"}, {"2", "u", "a", ""}};
    // Message "2" has an empty date, so it sorts by the zero date and moves ahead of the one from
    // 2020.
    std::sort(messages.begin(), messages.end(),
              [](const auto& x, const auto& y) { return x.GetCreateDateTime() < y.GetCreateDateTime(); });
    EXPECT_EQ(messages[0].messageId, "2");
}

TEST(MessageRecords, TextForms) {
    CancelGameData cancel;
    cancel.userId = 7;
    cancel.approved = true;
    // These texts write booleans with a capital, "True" and "False", unlike the JSON form of the
    // same record.
    EXPECT_EQ(cancel.ToString(), "userId:7, cancelGame:False, approved:True, holded:False");
    PurchaseData purchase;
    purchase.purchaseId = "skin_1";
    // The price is left out of the text, even though the record has one.
    EXPECT_EQ(purchase.ToString(), "purchaseId:skin_1");
}

TEST(MessageRecords, EnumerationsOfTheRecords) {
    EXPECT_EQ(EnumCount<FilterType>(), 6u);
    EXPECT_EQ(EnumNameOf(FilterType::Type_TELEPHONE_4p), "Type_TELEPHONE_4p");
    // With six names in all and this one at 5, a filter inserted before it would shift its number
    // and fail here.
    EXPECT_EQ(static_cast<int>(FilterType::Type_TELEPHONE_4p), 5);
    EXPECT_EQ(static_cast<int>(Tessary::Server::TransactionTypes::GIFT), 9);
    // 6 lies below GIFT's 9 but has no name of its own, so the text falls back to the number
    // instead of failing.
    EXPECT_EQ(EnumToString(static_cast<Tessary::Server::TransactionTypes>(6)), "6");
    EXPECT_EQ(JsonSerializer::Serialize(GameSide::F), R"("F")");
    // An enumeration is written as its quoted name but can also be read from a bare number: 4 is
    // R.
    EXPECT_EQ(JsonSerializer::Deserialize<GameSide>("4"), GameSide::R);
}

}  // namespace
