// The room-join flow of the main menu as a player drives it: the rooms each path submits, the
// banner, the server's errors, the 35 s time-out and the scene that loads.
#include "application/advertisement/AdvertisementManager.h"
#include "application/advertisement/IAdvertisementProvider.h"
#include "engine/core/Time.h"
#include "foundation/database/records/AdvertisementRecord.h"
#include "gameplay/Prototype.h"
#include "tests/scenes/MainMenuFixture.h"

#include <algorithm>
#include <sstream>

namespace {

using namespace Tessary::Application;
using Common::Serialization::JsonSerializer;
using Tessary::Server::RequestCode;
using testsupport::MainMenuFixture;

// Runs the menu's join paths from short text steps, so a table case can list a player's taps as
// strings and the parameterised suites below can replay them. Do is the interpreter; the derived
// fixtures add advert recording or case parameters but drive the menu through the same steps.
class MainMenuJoin : public MainMenuFixture {
protected:
    // One step of a table case: "single G P", "public G P T [page2]", "private", "join", "type TEXT",
    // "submit", "create", "pick N", "myrooms", "rooms JSON", "row N", "tap PATH", "back", "error TEXT".
    void Do(const std::string& step) {
        // Splits the step at its first blank: "type 4417" gives the verb "type" and the rest
        // "4417".
        std::istringstream in(step);
        std::string verb;
        in >> verb;
        std::string rest;
        // The rest is read as a whole line, so a room list in JSON or an error text keeps its
        // inner spaces. A step with no argument, such as "back", leaves it empty.
        std::getline(in >> std::ws, rest);
        // A second stream over the rest serves the verbs that take several numbers.
        std::istringstream args(rest);
        if (verb == "single") {
            int g, p;
            args >> g >> p;
            SingleGame(g, p);
        } else if (verb == "public") {
            int g, p, t;
            std::string page;
            // The page word may be absent. "public 1 2 0 page2" picks game 1, players 2 and table
            // 0 on the second page, while "public 0 1 1" leaves the word empty and stays on the
            // first page.
            args >> g >> p >> t >> page;
            PublicGame(g, p, t, page == "page2");
        } else if (verb == "private") {
            Tap("MainMenu/MenuButtons/Multiplayer");
            Tap(Mp("RoomTypeButtons/PrivateRoom"));
        } else if (verb == "join") {
            Tap(Mp("PrivateRoom/MainButtons/JoinRoom"));
        } else if (verb == "type") {
            TypePassword(rest);
        } else if (verb == "submit") {
            Tap(Mp("PrivateRoom/JoinRoom/Join"));
        } else if (verb == "create") {
            Tap(Mp("PrivateRoom/MainButtons/CreateRoom"));
        } else if (verb == "pick") {
            // The rest must start with a number, since std::stoi throws otherwise.
            PickRoomType(std::stoi(rest));
        } else if (verb == "myrooms") {
            Tap(Mp("PrivateRoom/MainButtons/MyRooms"));
        } else if (verb == "rooms") {
            // This step plays the server and not the player: the rest goes out unchanged as the
            // answer to a rooms request, so it has to come after "myrooms" and before "row" in a
            // case.
            server->Deliver("roomsRequest", rest);
            Runner().RunFrames(2);
        } else if (verb == "row") {
            // The rows come from the view itself, because they follow from the delivered list. An
            // index past that list makes at() throw and fails the test.
            auto rows = FindComponent<Tessary::UI::RoomsView>()->Rows();
            Runner().Step();
            engine::SimulatedInput::ClickOn(*rows.at(std::stoi(rest))->GetGameObject().FindChild("Join"));
            Runner().RunFrames(2);
        } else if (verb == "tap") {
            Tap(rest);
        } else if (verb == "back") {
            Tap(Mp("Back"));
        } else if (verb == "error") {
            // The text is delivered exactly as written in the step, so a case has to include the
            // quotes around the message itself.
            server->Deliver("error", rest);
            Runner().RunFrames(2);
        } else {
            // FAIL returns only from Do, not from the test that called it, which is why the
            // callers look at HasFatalFailure after a step. A mistyped verb therefore stops the
            // case there.
            FAIL() << "unknown step " << step;
        }
    }
    // Comparing the serialized room checks all its fields in one go, nulls included, and a
    // mismatch prints both rooms whole.
    static std::string RoomJson(const std::shared_ptr<Server::Data::RoomData>& room) { return JsonSerializer::Serialize(room); }
};

// One path through the menu and the join it must end in.
struct JoinPath {
    // Becomes the last part of the test's name, so it has to be unique in the suite and made of
    // letters and digits.
    const char* name;
    std::vector<std::string> steps;
    // True in the cases that open a new room (single player and create), false where the player
    // looks for an existing one.
    bool forceCreate;
    // The whole expected room as JSON, in the serializer's field order.
    const char* room;
    bool isMultiplayer;
    bool privateRoom;
    // Joins sent in all (the last one is compared).
    std::size_t joins = 1;
};

class SubmissionPaths : public MainMenuJoin, public ::testing::WithParamInterface<JoinPath> {};

// Replays the path and then compares the last join with the case. No answer to that join is
// delivered, so the menu must still be waiting at the end.
TEST_P(SubmissionPaths, SendOneJoinWithTheRoomThePathLeft) {
    OpenMenu();
    for (const auto& step : GetParam().steps) {
        // Names the step in the message of a failure inside it.
        SCOPED_TRACE(step);
        Do(step);
        // Stops at the first broken step; later taps would run on a menu in the wrong state and
        // hide the cause.
        ASSERT_FALSE(HasFatalFailure());
    }
    auto joins = Sent(RequestCode::joinRoom);
    // The count is checked first, because a doubled submission would otherwise pass when its last
    // join happens to be right.
    ASSERT_EQ(joins.size(), GetParam().joins);
    auto join = LastJoin();
    ASSERT_NE(join, nullptr);
    EXPECT_EQ(join->forceCreate, GetParam().forceCreate);
    EXPECT_EQ(RoomJson(join->room), GetParam().room);
    // The manager's own flags are checked beside the room, since they are separate state that the
    // submission also has to leave right.
    EXPECT_EQ(manager->IsMultiplayer, GetParam().isMultiplayer);
    EXPECT_EQ(manager->PrivateRoom, GetParam().privateRoom);
    EXPECT_TRUE(OverlayShown());
    EXPECT_TRUE(menu->JoinPending());
    EXPECT_EQ(log.Errors(), 0);
}

// A server's list with one room, so "row 0" is its only row. The OwnRoom case expects the same ten
// fields back in its join, which shows that a listed room is submitted whole.
const char* ROOMS = R"({"rooms":[{"roomid":"r-9","name":"Friends","gameType":"101","isPublic":false,"usersAmount":2,)"
                    R"("bet":100,"actionTime":20,"password":"5521","status":null,"isMultiplayer":true}]})";

// Option indices count from 0, so players option 1 means three users. "public 0 1 1" gives
// DOMINO101, three users and a bet of 500; table 0 of the second page gives 5000. Option buttons
// write "DOMINO101", while the private area's dropdown writes "101". FieldsLeftByAnEarlierPath
// expects two joins, the refused one and the password one. BackThenPublicAgainSubmitsOnce chooses
// a game, goes back and chooses another, and must still send a single join, with the second
// choice.
INSTANTIATE_TEST_SUITE_P(
    Paths, SubmissionPaths,
    ::testing::Values(
        JoinPath{"SingleTelephoneTwo", {"single 1 0"}, true,
                 R"({"roomid":null,"name":null,"gameType":"TELEPHONE","isPublic":true,"usersAmount":2,"bet":0,"actionTime":10,"password":"","status":null,"isMultiplayer":false})",
                 false, false},
        JoinPath{"PublicFirstPage", {"public 0 1 1"}, false,
                 R"({"roomid":null,"name":null,"gameType":"DOMINO101","isPublic":true,"usersAmount":3,"bet":500,"actionTime":20,"password":"","status":null,"isMultiplayer":true})",
                 true, false},
        JoinPath{"PublicSecondPage", {"public 1 2 0 page2"}, false,
                 R"({"roomid":null,"name":null,"gameType":"TELEPHONE","isPublic":true,"usersAmount":4,"bet":5000,"actionTime":20,"password":"","status":null,"isMultiplayer":true})",
                 true, false},
        JoinPath{"ByPassword", {"private", "join", "type 4417", "submit"}, false,
                 R"({"roomid":null,"name":null,"gameType":"101","isPublic":false,"usersAmount":0,"bet":0,"actionTime":0,"password":"4417","status":null,"isMultiplayer":true})",
                 true, true},
        JoinPath{"CreateOfTheChosenType", {"private", "pick 1", "create"}, true,
                 R"({"roomid":null,"name":null,"gameType":"TELEPHONE","isPublic":false,"usersAmount":0,"bet":0,"actionTime":0,"password":"","status":null,"isMultiplayer":true})",
                 true, true},
        JoinPath{"CreateAfterTheJoinAreaReadsTheShownDropdown", {"private", "join", "back", "pick 1", "create"}, true,
                 R"({"roomid":null,"name":null,"gameType":"TELEPHONE","isPublic":false,"usersAmount":0,"bet":0,"actionTime":0,"password":"","status":null,"isMultiplayer":true})",
                 true, true},
        JoinPath{"OwnRoom", {"private", "myrooms", std::string("rooms ") + ROOMS, "row 0"}, false,
                 R"({"roomid":"r-9","name":"Friends","gameType":"101","isPublic":false,"usersAmount":2,"bet":100,"actionTime":20,"password":"5521","status":null,"isMultiplayer":true})",
                 true, true},
        // A refused public join, then a password: the fields the password path does not set keep
        // what the public path left.
        JoinPath{"FieldsLeftByAnEarlierPath",
                 {"public 0 1 1", "error \"Not enough coins\"", "back", "tap Panels/MultiplayerSettings/Card/RoomTypeButtons/PrivateRoom",
                  "join", "type 4417", "submit"},
                 false,
                 R"({"roomid":null,"name":null,"gameType":"101","isPublic":false,"usersAmount":3,"bet":500,"actionTime":20,"password":"4417","status":null,"isMultiplayer":true})",
                 true, true, 2},
        JoinPath{"BackThenPublicAgainSubmitsOnce",
                 {"tap MainMenu/MenuButtons/Multiplayer", "tap Panels/MultiplayerSettings/Card/RoomTypeButtons/PublicRoom",
                  "tap Panels/MultiplayerSettings/Card/PublicOptions/GameTypeOptions/Option1", "back",
                  "tap Panels/MultiplayerSettings/Card/RoomTypeButtons/PublicRoom",
                  "tap Panels/MultiplayerSettings/Card/PublicOptions/GameTypeOptions/Option0",
                  "tap Panels/MultiplayerSettings/Card/PublicOptions/PlayersOptions/Option0",
                  "tap Panels/MultiplayerSettings/Card/PublicOptions/ChooseTable/CoinsTables/Table0/Play"},
                 false,
                 R"({"roomid":null,"name":null,"gameType":"DOMINO101","isPublic":true,"usersAmount":2,"bet":100,"actionTime":20,"password":"","status":null,"isMultiplayer":true})",
                 true, false}),
    [](const ::testing::TestParamInfo<JoinPath>& info) { return info.param.name; });

// Looks at the raw text that goes to the server, because a private field could slip into the user
// part without changing the room.
TEST_F(MainMenuJoin, TheJoinCarriesThePlayerWithoutEmailPasswordOrToken) {
    // Both fields are filled before the join, so the nulls expected below show that they were held
    // back and not merely unset.
    manager->PlayerAccount()->SetEmail("player@example.com");
    manager->PlayerAccount()->Token = "secret-token";
    OpenMenu();
    SingleGame(0, 2);
    auto joins = Sent(RequestCode::joinRoom);
    ASSERT_EQ(joins.size(), 1u);
    // The string is compared whole, so an added, dropped or reordered field fails too. The user's
    // password is null, while the room's is an empty string; the two are different fields.
    EXPECT_EQ(joins[0],
              R"({"forceCreate":true,"user":{"id":7,"userType":null,"coins":2500,"userName":"Tester","email":null,)"
              R"("password":null,"score":0,"accessToken":null},"room":{"roomid":null,"name":null,"gameType":"DOMINO101",)"
              R"("isPublic":true,"usersAmount":4,"bet":0,"actionTime":10,"password":"","status":null,"isMultiplayer":false}})");
}

// ---- adverts ----

class RecordingProvider : public IAdvertisementProvider {
public:
    // A unit that only notes what it was asked to do. It keeps a reference to the provider, so the
    // provider has to outlive its units.
    struct Unit : IAdvertisementUnit {
        Unit(RecordingProvider& owner, std::string id) : owner(owner), id(std::move(id)) {}
        void Load() override { owner.calls.push_back("load " + id); }
        void Show() override { owner.calls.push_back("show " + id); }
        void Hide() override { owner.calls.push_back("hide " + id); }
        RecordingProvider& owner;
        std::string id;
    };
    // Nothing to set up, and nothing is recorded, so the expected call lists hold unit calls only.
    void Initialize(const std::string&, const std::map<std::string, std::string>&) override {}
    // The unit takes the record's adsId as its name, which is how entries such as "load banner"
    // arise. The reports argument goes unused: no advert ever reports itself loaded, and a test
    // that needs it calls the handler itself.
    std::unique_ptr<IAdvertisementUnit> CreateUnit(const Data::Records::AdvertisementRecord& record,
                                                   AdvertisementReports) override {
        return std::make_unique<Unit>(*this, record.adsId);
    }
    // One list for all units, so the order of calls across the two adverts can be checked.
    std::vector<std::string> calls;
};

// Puts an advertisement manager with recording units in the container. This happens in the
// constructor, before a test body calls OpenMenu, so the manager is registered by the time the
// menu starts.
class MainMenuAdverts : public MainMenuJoin {
protected:
    MainMenuAdverts() {
        // Builds one advert record; the id passed in is the word that later shows up in the
        // recorded calls.
        auto row = [](AdvertisementTypes type, AdvertisementPlaces place, std::string id) {
            auto r = std::make_shared<Data::Records::AdvertisementRecord>();
            r->runtimePlatform = Data::Records::RuntimePlatform::Android;
            r->advertisementType = type;
            r->advertisementPlace = place;
            r->adsId = std::move(id);
            return r;
        };
        adverts = std::make_shared<AdvertisementManager>(
            std::vector<std::shared_ptr<Data::Records::AdvertisementRecord>>{
                row(AdvertisementTypes::Banner, AdvertisementPlaces::DefaultBanner, "banner"),
                row(AdvertisementTypes::Interstitial, AdvertisementPlaces::Every3rdDeath, "interstitial")},
            provider);
        adverts->SetIsAvailable(true);
        // Registered under its own type. Tests derived from MainMenuJoin alone do not add one
        // here.
        Container::ContainerManager::Add<AdvertisementManager>(adverts);
    }
    // Counts over the whole record, so a case must not clear the calls before asking.
    int BannerLoads() const { return static_cast<int>(std::count(provider->calls.begin(), provider->calls.end(), "load banner")); }

    // The member initialiser runs before the constructor's body, which hands the provider to the
    // manager.
    std::shared_ptr<RecordingProvider> provider = std::make_shared<RecordingProvider>();
    std::shared_ptr<AdvertisementManager> adverts;
};

// The exact list also shows that opening the menu does not load a banner.
TEST_F(MainMenuAdverts, TheMenuHidesBothAdvertsWhenItStartsAndAsksForTheInterstitialOnItsFirstUpdate) {
    OpenMenu();
    EXPECT_EQ(provider->calls, (std::vector<std::string>{"hide interstitial", "hide banner", "load interstitial"}));
}

struct BannerCase {
    const char* name;
    std::vector<std::string> steps;
    // How many times the path's join must ask for a banner: 1 for a room that is not private, 0
    // for a private one.
    int bannerLoads;
};

class BannerRequests : public MainMenuAdverts, public ::testing::WithParamInterface<BannerCase> {};

// Replays each path up to its join and counts the banner loads it caused.
TEST_P(BannerRequests, ComeOnlyForARoomThatIsNotPrivate) {
    OpenMenu();
    for (const auto& step : GetParam().steps) {
        SCOPED_TRACE(step);
        Do(step);
        ASSERT_FALSE(HasFatalFailure());
    }
    EXPECT_EQ(BannerLoads(), GetParam().bannerLoads);
    // A loaded banner is shown at once.
    if (GetParam().bannerLoads > 0) {
        // The test stands in for the advert network here, since the recording units never report a
        // load.
        adverts->GetAdvertisement(AdvertisementPlaces::DefaultBanner)->HandlAdsLoaded("");
        EXPECT_EQ(provider->calls.back(), "show banner");
    }
}

// In SingleAfterThePrivateArea the first "back" leaves the private area for the room choice and
// the second leaves the panel, so Singleplayer can be tapped. The room is a single-player one, yet
// no banner is asked for, because the flag still stands.
INSTANTIATE_TEST_SUITE_P(
    Rooms, BannerRequests,
    ::testing::Values(BannerCase{"Single", {"single 0 0"}, 1}, BannerCase{"Public", {"public 0 0 0"}, 1},
                      BannerCase{"Create", {"private", "create"}, 0},
                      BannerCase{"ByPassword", {"private", "join", "type 1", "submit"}, 0},
                      // Single player keeps the flag the private area set.
                      BannerCase{"SingleAfterThePrivateArea",
                                 {"private", "back", "back", "single 0 0"}, 0}),
    [](const ::testing::TestParamInfo<BannerCase>& info) { return info.param.name; });

// Both ways for a join to fail must end in the same two calls, in the same order.
TEST_F(MainMenuAdverts, ARefusedOrTimedOutJoinHidesBothAdverts) {
    OpenMenu();
    SingleGame(0, 0);
    // Cleared after the join, because submitting it asks for a banner as well; only the calls made
    // by the refusal are compared.
    provider->calls.clear();
    Do("error \"Room not found\"");
    EXPECT_EQ(provider->calls, (std::vector<std::string>{"hide interstitial", "hide banner"}));
    provider->calls.clear();
    SingleGame(0, 0);
    provider->calls.clear();
    // One second past the 35 s limit, with no answer delivered.
    Runner().RunSeconds(36);
    EXPECT_EQ(provider->calls, (std::vector<std::string>{"hide interstitial", "hide banner"}));
}

// ---- errors, the time-out and the game scene ----

TEST_F(MainMenuJoin, AnErrorShowsWithoutQuotesForThreeSecondsAndASecondOneRestartsThem) {
    OpenMenu();
    // The timers go on while the game is paused.
    engine::Time::SetTimeScale(0.0);
    // The quotes inside the message go as well as the outer pair, so the shown text has none at
    // all.
    server->Deliver("error", "\"Room \"not\" found\"");
    Runner().Step();
    EXPECT_EQ(TextAt("ErrorText"), "Room not found");
    Runner().RunSeconds(2.0);
    // Arrives 2 s into the first message's three.
    server->Deliver("error", "\"Not enough coins\"");
    Runner().Step();
    EXPECT_EQ(TextAt("ErrorText"), "Not enough coins");
    // Now 4 s after the first error and 2 s after the second. A timer still running from the first
    // would have emptied the text at 3 s.
    Runner().RunSeconds(2.0);
    EXPECT_EQ(TextAt("ErrorText"), "Not enough coins") << "three seconds from the second error";
    // Makes 3.2 s since the second error, just over its time.
    Runner().RunSeconds(1.2);
    EXPECT_EQ(TextAt("ErrorText"), "");
    // An empty error must neither show anything nor log a problem.
    server->Deliver("error", "");
    Runner().Step();
    EXPECT_EQ(TextAt("ErrorText"), "");
    EXPECT_EQ(log.Errors(), 0);
}

// A refusal by the server ends the wait by itself, without the steps that the time-out takes.
TEST_F(MainMenuJoin, AnErrorWhileAJoinWaitsRefusesItWithoutLeavingTheRoomOrDisconnecting) {
    OpenMenu();
    PublicGame(0, 0, 0);
    ASSERT_TRUE(OverlayShown());
    server->Deliver("error", "\"Room not found\"");
    Runner().Step();
    EXPECT_FALSE(OverlayShown());
    EXPECT_FALSE(menu->JoinPending());
    // Runs well past 35 s. If the refusal left the time-out armed, a leave request and a
    // disconnect would turn up here.
    Runner().RunSeconds(40);
    EXPECT_TRUE(Sent(RequestCode::leaveRoom).empty());
    EXPECT_EQ(server->disconnects, 0);
}

TEST_F(MainMenuJoin, AnUnansweredJoinLeavesTheRoomDisconnectsAndHidesTheOverlayAfterThirtyFiveSeconds) {
    OpenMenu();
    SingleGame(0, 0);
    // Half a second before the limit nothing may have happened yet; the next second carries the
    // clock to 35.5 s.
    Runner().RunSeconds(34.5);
    EXPECT_TRUE(Sent(RequestCode::leaveRoom).empty());
    EXPECT_TRUE(OverlayShown());
    Runner().RunSeconds(1.0);
    // Exactly one leave request, with empty data.
    EXPECT_EQ(Sent(RequestCode::leaveRoom), std::vector<std::string>{""});
    EXPECT_EQ(server->disconnects, 1);
    EXPECT_FALSE(OverlayShown());
    EXPECT_FALSE(menu->JoinPending());
}

// Covers both ends of a held join: the connection opens in time and it is sent, or the time-out
// comes first and it is never sent.
TEST_F(MainMenuJoin, AJoinMadeWhileDisconnectedWaitsForTheConnectionAndTheTimeOutDropsIt) {
    OpenMenu();
    // Set after the menu has opened, so only the join meets a closed connection.
    server->connected = false;
    SingleGame(0, 0);
    EXPECT_TRUE(Sent(RequestCode::joinRoom).empty());
    Runner().RunSeconds(10);
    server->ReportConnection(true);
    EXPECT_EQ(Sent(RequestCode::joinRoom).size(), 1u) << "sent on the opened connection";
    // Counted from the submission, not from the send.
    Runner().RunSeconds(25.5);
    // 10 s and 25.5 s make 35.5 s since the submission but only 25.5 s since the send, so a leave
    // request by now proves which moment starts the clock.
    EXPECT_EQ(Sent(RequestCode::leaveRoom).size(), 1u);

    // Forgets the first half's requests, so the count at the end concerns the second join alone.
    server->sent.clear();
    server->connected = false;
    SingleGame(1, 1);
    Runner().RunSeconds(36);
    // Opening the connection is what sent the held join above; this time there must be nothing
    // left to send.
    server->ReportConnection(true);
    EXPECT_TRUE(Sent(RequestCode::joinRoom).empty()) << "the time-out dropped the waiting join";
}

// A path into a room and whether the overlay's dots must be on while the game scene loads.
struct GameStartCase {
    const char* name;
    std::vector<std::string> steps;
    bool gameSceneOverlay;
};

class GameStart : public MainMenuJoin, public ::testing::WithParamInterface<GameStartCase> {};

// Follows a successful join from the server's answer to the loaded game scene.
TEST_P(GameStart, TheJoinedRoomLoadsTheGameSceneWithItsOverlay) {
    OpenMenu();
    for (const auto& step : GetParam().steps) Do(step);
    server->Deliver("userJoinedRoom", "");
    // Checked before another frame runs, so the answer itself has to end the wait.
    EXPECT_FALSE(menu->JoinPending());
    // Of the three kinds of room below, only the public one expects the dots.
    EXPECT_EQ(overlay->dots->ActiveSelf(), GetParam().gameSceneOverlay);
    EXPECT_TRUE(OverlayShown());
    // Loading takes some frames, so the test waits for the scene's name, with a limit that turns a
    // stuck load into a failure.
    ASSERT_TRUE(Runner().RunUntil([&] { return Scenes().ActiveSceneName() == "Game"; }, 10));
    // The menu went with its scene, and with it its listener: the join's answers reach only the
    // table's controller now, beside the support chat, which listens to the server for good.
    EXPECT_FALSE(menu);
    EXPECT_EQ(server->MessageGot.Count(), 2u);
    EXPECT_NE(Tessary::Gameplay::Prototype::prototype().Get(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Rooms, GameStart,
                         ::testing::Values(GameStartCase{"Single", {"single 0 0"}, false},
                                           GameStartCase{"Public", {"public 0 0 2"}, true},
                                           GameStartCase{"Private", {"private", "create"}, false}),
                         [](const ::testing::TestParamInfo<GameStartCase>& info) { return info.param.name; });

}  // namespace
