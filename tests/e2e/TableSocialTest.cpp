// The table's chat, gifts and options panel from start-up on, against the test game server over
// TLS on loopback: the client makes a private room from the main menu and three wire clients
// join it by its password; the client is driven by taps at the buttons' places.
#include "application/scenes/SceneLoadingView.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Microphone.h"
#include "engine/input/SimulatedInput.h"
#include "engine/runtime/Screenshot.h"
#include "engine/text/TextLayout.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/chat/VoiceMessage.h"
#include "foundation/effects/EffectsSystem.h"
#include "foundation/effects/catalog/EffectsCatalog.h"
#include "foundation/economics/ICurrency.h"
#include "foundation/serialization/JsonSerializer.h"
#include "foundation/serialization/SaverAndLoader.h"
#include "gameplay/GameState.h"
#include "gameplay/Prototype.h"
#include "server/account/ApplicationManager.h"
#include "server/data/ChatMesaageData.h"
#include "server/data/Player.h"
#include "server/data/User.h"
#include "server/link/RequestCode.h"
#include "server/link/ServerBase.h"
#include "tests/e2e/StartUpFixture.h"
#include "tests/server/GameWireFixture.h"
#include "tests/support/DiskAudio.h"
#include "tests/support/WireClient.h"
#include "tools/testserver/src/AccountBook.h"
#include "tools/testserver/src/GameService.h"
#include "ui/lobby/chat/PublicChatView.h"
#include "ui/table/GiftTableView.h"
#include "ui/table/room/PrebattleView.h"
#include "ui/table/GiftTweenView.h"
#include "ui/table/BubbleView.h"
#include "ui/table/UserView.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstring>
#include <filesystem>

namespace {

using nlohmann::json;
using Tessary::Application::ApplicationManager;
using Tessary::Application::SceneLoadingView;
using Tessary::Gameplay::Prototype;

// Path from MainMenuCanvas down to the multiplayer card. It ends in a slash, so the rest of a path
// is appended as it stands, and it works with TapMenu, not with Tap, which looks under GameCanvas.
const std::string MP = "Panels/MultiplayerSettings/Card/";

struct Guest {
    int id;
    const char* name;
};
// The order matters. OpenPrivateTable opens the wire clients in this order, GuestClient pairs the
// two lists by index, and Seat puts entry i at seat i + 1: Anna at 1, Boris at 2, Clara at 3. Anna
// also owns the room when the client joins by password.
const Guest GUESTS[] = {{21, "Anna"}, {22, "Boris"}, {23, "Clara"}};

// Drives the real client by pointer and checks it from three sides: its own objects, the test
// server's record of messages, and what the guests receive. The constructor brings the client to
// the main menu, OpenPrivateTable fills the room and calls Seat, and the tests then use the taps
// and the waiting helpers.
class TableSocialEndToEnd : public testsupport::StartUpFixture {
protected:
    // The outcome goes into `reached` because a fatal gtest assertion cannot be used in a
    // constructor. A test has to check the flag first, itself or through OpenPrivateTable.
    TableSocialEndToEnd() {
        StartClient();
        reached = RunUntil([&] { return Scenes().ActiveSceneName() == "MainMenu" && MenuAt("MainMenu/MenuButtons/Multiplayer"); });
        if (reached) reached = server.WaitFor("in", "balanceRequest");
    }
    // The guests' connections go before the base fixture is torn down with the server they talk
    // to.
    ~TableSocialEndToEnd() override { guests.clear(); }

    // Gives null while the main menu's canvas does not exist, so it can be polled during a change
    // of scene.
    static engine::GameObject* MenuAt(const std::string& path) {
        engine::GameObject* root = engine::GameObject::Find("MainMenuCanvas");
        return root ? root->FindChild(path) : nullptr;
    }
    static engine::GameObject* At(const std::string& path) {
        engine::GameObject* root = engine::GameObject::Find("GameCanvas");
        return root ? root->FindChild(path) : nullptr;
    }
    // A missing object and a hidden one both give false.
    static bool Shown(const std::string& path) { return At(path) && At(path)->ActiveInHierarchy(); }
    // One frame runs before the click, so that it aims at the present layout, and two after it, so
    // that a check straight after a press sees its effect. A failed assertion here ends Press
    // alone; the calling test runs on with the failure recorded.
    void Press(engine::GameObject* o) {
        ASSERT_NE(o, nullptr);
        ASSERT_TRUE(o->ActiveInHierarchy()) << o->Name();
        Engine().Step(0.02);
        engine::SimulatedInput::ClickOn(*o);
        Engine().Step(0.02);
        Engine().Step(0.02);
    }
    void Tap(const std::string& path) { Press(At(path)); }
    void TapMenu(const std::string& path) { Press(MenuAt(path)); }

    ApplicationManager& Manager() { return *Service<ApplicationManager>(); }
    int PlayerId() { return Manager().PlayerAccount()->PlayerId(); }
    std::string PlayerName() { return Manager().PlayerAccount()->PlayerName(); }
    // The table's one instance. It is tested for null together with the scene's name, since the
    // scene can be used only once the instance is there.
    Prototype* Table() { return Prototype::prototype().Get(); }
    // The balance as the client knows it, taken from the first currency of its account. The
    // server's own figure comes from server.Accounts(), and the two agree only after the client
    // has handled the server's answer.
    int Coins() { return static_cast<int>(Manager().PlayerAccount()->Currencies()->front()->Current()); }

    // A private room of four at the table: made by Anna, whom the client joins by its password
    // from the main menu, Boris and Clara after it; or (`ownRoom`) the client's own from the main
    // menu (two seats: the client and Anna; the others watch). The seats are then bound as the
    // round-start handlers bind them.
    void OpenPrivateTable(bool ownRoom = false) {
        ASSERT_TRUE(reached) << server.RecordJson();
        // The account must exist before a token is issued for it. The coins are set afresh to
        // 1000, which the gift test counts on when it expects Anna to have 1000 - 100 left.
        for (const Guest& guest : GUESTS) {
            server.Accounts().Ensure(guest.id, guest.name);
            server.Accounts().SetCoins(guest.id, 1000);
            guests.push_back(std::make_unique<testsupport::WireClient>(server.TlsAddress(), server.IssueToken(guest.id)));
            ASSERT_TRUE(guests.back()->Open());
        }
        std::string password = "135791";
        TapMenu("MainMenu/MenuButtons/Multiplayer");
        TapMenu(MP + "RoomTypeButtons/PrivateRoom");
        std::size_t joinFirst = 0;
        if (ownRoom) {
            TapMenu(MP + "PrivateRoom/MainButtons/CreateRoom");
        } else {
            auto& owner = *guests.front();
            // Anna's room must stand before the client types the password, so her join and her
            // prestart message are both awaited first. She is then skipped in the later joins by
            // `joinFirst` = 1.
            owner.Send("joinRoom", testsupport::JoinJson(true, false, true, "DOMINO101", 4, 0, password, 30));
            ASSERT_TRUE(owner.WaitFor("userJoinedRoom"));
            owner.Send("gameProgress");
            ASSERT_TRUE(owner.WaitFor("gamePrestart"));
            joinFirst = 1;
            TapMenu(MP + "PrivateRoom/MainButtons/JoinRoom");
            TapMenu(MP + "PrivateRoom/JoinRoom/Password");
            engine::SimulatedInput::Type(password);
            Engine().Step(0.02);
            TapMenu(MP + "PrivateRoom/JoinRoom/Join");
        }
        ASSERT_TRUE(RunUntil([&] { return Scenes().ActiveSceneName() == "Game" && Table(); })) << server.RecordJson();
        // The client's own message from the table shows that it has taken its place; the server is
        // asked for its room after that.
        ASSERT_TRUE(server.WaitFor("in", "gameProgress"));
        roomId = server.Games().RoomOf(PlayerId());
        ASSERT_FALSE(roomId.empty());
        // The room made from the menu has its own password, so the guests take it from the
        // server's state of the room in place of the fixed one.
        if (ownRoom) password = json::parse(*server.Games().RoomState(roomId))["password"];
        // The guests join one at a time, each waiting for its prestart message before the next
        // begins, so the order of joining is the same in each run.
        for (std::size_t i = joinFirst; i < guests.size(); ++i) {
            auto& client = *guests[i];
            client.Send("joinRoom", testsupport::JoinJson(false, false, true, "101", 0, 0, password));
            ASSERT_TRUE(client.WaitFor("userJoinedRoom"));
            client.Send("gameProgress");
            ASSERT_TRUE(client.WaitFor("gamePrestart"));
        }
        // Every later join reaches the client as an update of the waiting room; one it has not yet
        // handled would show the waiting room again over the table's controls.
        const std::size_t updates = guests.size() - joinFirst;
        // Two updates are due when Anna owns the room (3 guests - 1 already in) and three in the
        // client's own room. The record tells what the server has sent, not what the client has
        // handled, which is why Seat first lets the client run on for half a second.
        ASSERT_TRUE(RunUntil([&] { return SentToClient("gamePrestartUpdate") >= updates; })) << server.RecordJson();
        Seat(ownRoom ? PlayerId() : GUESTS[0].id);
        Common::Effects::Catalog::EffectsCatalog::CreateSystem();
        Engine().Step(0.02);
    }
    // Builds the players from known ids and names rather than from the server's room, so it also
    // works where no guest has joined, as in the public room test. The local player takes view 0
    // and the guests follow in the order of GUESTS. `managerId` decides whom the table treats as
    // the room's manager.
    void Seat(int managerId) {
        // The round-start handlers have shown the waiting room for the joins; the table's own
        // controls are tested here as in a running game, so it goes once they are all read.
        Wait(0.5);
        if (auto* waitingRoom = Table()->prebattleView.Get()) waitingRoom->Hide();
        auto seats = std::make_shared<std::map<int, engine::Ptr<Tessary::UI::UserView>>>();
        std::vector<std::pair<int, std::string>> players{{PlayerId(), PlayerName()}};
        for (const Guest& guest : GUESTS) players.emplace_back(guest.id, guest.name);
        for (std::size_t i = 0; i < players.size(); ++i) {
            auto player = std::make_shared<Server::Data::Player>();
            player->user = std::make_shared<Server::Data::User>();
            player->user->id = players[i].first;
            player->user->userName = players[i].second;
            Table()->usersView[i]->Show(player);
            (*seats)[players[i].first] = Table()->usersView[i];
        }
        // The table gets the same views keyed by user id, so that a message naming a player can be
        // led to that player's seat. Ids and views must match the Show calls above.
        Table()->SetUserViewers(seats);
        Table()->SetUserId(PlayerId());
        Table()->SetRoomManagerId(managerId);
        Prototype::GameState() = Tessary::Gameplay::GameState::PreGame;
        if (auto* overlay = Service<SceneLoadingView>()) overlay->Hide();
    }
    // Valid only after OpenPrivateTable has filled `guests`. An id that is not in GUESTS gives the
    // first guest, as the function has to return a reference.
    testsupport::WireClient& GuestClient(int id) {
        for (std::size_t i = 0; i < std::size(GUESTS); ++i)
            if (GUESTS[i].id == id) return *guests[i];
        return *guests.front();
    }
    // Runs until the client has handled `n` relayed chat messages.
    bool ChatCount(std::size_t n) {
        // `n` is the total since the table opened, not the number of new messages, and the
        // client's own messages count when the server relays them back. The data may still be null
        // early on, which counts as not yet.
        return RunUntil([&] { return Table()->ChatViewData() && Table()->ChatViewData()->Messages().size() >= n; });
    }
    // Reads what the chat panel shows, in order. Empty texts are dropped before the tags are
    // stripped, not after, so a line holding just "<sprite=3>" stays in the list as an empty
    // string and the line numbers still match the messages.
    std::vector<std::string> Lines() {
        std::vector<std::string> out;
        for (engine::GameObject* line : Table()->ChatView()->parent->Children())
            if (auto* text = line->GetComponent<engine::Text>(); text && !text->GetText().empty())
                out.push_back(engine::TextLayout::StripTags(text->GetText()));
        return out;
    }
    // The payloads the server got from the local client for one action, oldest first. The record
    // also holds the guests' messages, so entries are matched by the client's connection.
    std::vector<std::string> ClientIn(const std::string& action) {
        std::vector<std::string> out;
        int client = ClientSocket();
        for (const auto& e : server.Record())
            if (e.kind == "in" && e.action == action && static_cast<int>(e.client) == client) out.push_back(e.data);
        return out;
    }
    std::size_t SentToClient(const std::string& action) {
        std::size_t count = 0;
        int client = ClientSocket();
        for (const auto& e : server.Record())
            if (e.kind == "out" && e.action == action && static_cast<int>(e.client) == client) ++count;
        return count;
    }
    // Found by the player's id at each call, since guests are connected to the same server. With
    // no such connection the result is -1, and the callers then find no entries.
    int ClientSocket() {
        for (const auto& c : server.Clients())
            if (c.userId == PlayerId()) return static_cast<int>(c.id);
        return -1;
    }
    // A chat message with a 440 Hz tone at half volume, sampled 16000 times a second: 1.0 s gives
    // 16000 samples, which ToByteArray turns into the voice bytes.
    static std::string Voice(double seconds) {
        std::vector<float> samples(static_cast<std::size_t>(seconds * 16000));
        for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * i / 16000.0f);
        json message = {{"messageId", 0}, {"userId", 0}, {"userName", nullptr}, {"messageText", nullptr}};
        message["messageVoice"] = Common::Chat::VoiceMessage::ToByteArray(samples);
        return message.dump();
    }
    // Runs the game clock on for `seconds` in small frames, the network going on beside.
    void Wait(double seconds) {
        // Game time runs far ahead of real time: Wait(4.0) takes about 80 steps with 2 ms of sleep
        // each, so some 160 ms for the network. A wait for a message therefore belongs in
        // RunUntil. Rounding in the sum can add one more step.
        for (double t = 0; t < seconds; t += 0.05) {
            Engine().Step(0.05);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    std::string Interesting() {
        std::string out;
        for (const auto& e : server.Record())
            if (e.kind == "refused" || e.action == "sendGift" || e.action == "balanceRequest") out += e.kind + " " + e.action + " " + e.data + " " + e.note + "\n";
        return out;
    }
    // Worked out from the effect's pool: with one object in it the result is 0, and with that
    // object taken out it is 1. It tells the pool's present state rather than a running total, so
    // it is read soon after the message arrives.
    int Played(const std::string& effect) {
        auto effects = Container::ContainerManager::Get<Common::Effects::EffectsSystem>();
        return 1 - effects->PoolOf(effect)->Size();
    }

    bool reached = false;
    std::string roomId;
    std::vector<std::unique_ptr<testsupport::WireClient>> guests;
};

TEST_F(TableSocialEndToEnd, MessagesLightTheBadgeKeysSendAtOnceAndEchoesAreOwn) {
    OpenPrivateTable();
    GuestClient(21).Send("chatMessage", R"({"messageId":0,"userId":21,"userName":"Anna","messageText":"Hello all","messageVoice":null})");
    ASSERT_TRUE(ChatCount(1)) << server.RecordJson();
    EXPECT_TRUE(Shown("TableButtons/ChatButton/Badge"));
    // The text is wrapped so that markup typed by a player is shown as plain characters in the
    // bubble.
    EXPECT_EQ(Table()->usersView[1]->bubleView->Message(), "<noparse>Hello all</noparse>");
    EXPECT_EQ(Played("chat_message_received"), 1);
    EXPECT_GT(Table()->ChatViewData()->Messages()[0]->messageId, 0) << "the server's own id";
    Wait(0.5);
    EXPECT_TRUE(Table()->usersView[1]->bubleView->IsUp());
    // The two waits add up to 4.5 s, just short of the bubble's 5 s; the next one takes it to 5.5
    // s, when it must be gone.
    Wait(4.0);
    EXPECT_TRUE(Table()->usersView[1]->bubleView->IsUp()) << "the bubble stays 5 s";
    Wait(1.0);
    EXPECT_FALSE(Table()->usersView[1]->bubleView->IsUp());

    Tap("TableButtons/ChatButton");
    EXPECT_FALSE(Shown("TableButtons/ChatButton/Badge"));
    EXPECT_EQ(Lines(), std::vector<std::string>{"Anna : Hello all"});
    // One press sends the emoticon without a send button, and the child's index is the sprite's
    // number: child 3 gives "<sprite=3>".
    Press(At("Panels/Chat/CustomChatView/Panel/Card/Emoticons")->Child(3));
    engine::GameObject* phrases = At("Panels/Chat/CustomChatView/Panel/Card/Phrases");
    Press(phrases->Child(0));
    std::string me = std::to_string(PlayerId());
    ASSERT_TRUE(RunUntil([&] { return ClientIn("chatMessage").size() == 2; }));
    EXPECT_EQ(ClientIn("chatMessage"),
              (std::vector<std::string>{
                  R"({"messageId":0,"userId":)" + me + R"(,"userName":")" + PlayerName() + R"(","messageText":"<sprite=3>","messageVoice":null})",
                  R"({"messageId":0,"userId":)" + me + R"(,"userName":")" + PlayerName() + R"(","messageText":"Hello!","messageVoice":null})"}));
    // Anna's message and the two echoes of the client's own. The client's lines are added when the
    // server relays them, so they are read only after this wait.
    ASSERT_TRUE(ChatCount(3));
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "") << "an emoticon alone";
    EXPECT_EQ(lines[2], "Hello!");
    auto* own = Table()->ChatView()->parent->Children().back()->GetComponent<engine::Text>();
    EXPECT_EQ(own->alignment, engine::TextAlignment::TopRight);
    EXPECT_EQ(Table()->usersView[0]->bubleView->Message(), "") << "no bubble on the local seat";
    // Anna also needs three, because her own message comes back to her as the client's do.
    for (const Guest& guest : GUESTS)
        EXPECT_TRUE(GuestClient(guest.id).WaitUntil([](const auto& received) {
            return std::count_if(received.begin(), received.end(), [](const auto& e) { return e.action == "chatMessage"; }) >= 3;
        }));

    Tap("Panels/Chat/CustomChatView/Panel/Card/Close");
    GuestClient(22).Send("chatMessage", R"({"messageId":0,"userId":22,"userName":"Boris","messageText":"<size=200><color=#ff0000>X","messageVoice":null})");
    ASSERT_TRUE(ChatCount(4));
    EXPECT_TRUE(Shown("TableButtons/ChatButton/Badge")) << "the chat closed, the next message marks it";
    GuestClient(23).Send("chatMessage", R"({"messageId":0,"userId":23,"userName":"Clara","messageText":"<sprite=5>","messageVoice":null})");
    ASSERT_TRUE(ChatCount(5));
    Tap("TableButtons/ChatButton");
    lines = Lines();
    ASSERT_EQ(lines.size(), 5u);
    // The tags survive StripTags here because a player's text is shown literally. Clara's emoticon
    // on the next line is a real tag, so only her name and the colon are left of it.
    EXPECT_EQ(lines[3], "Boris : <size=200><color=#ff0000>X");
    EXPECT_EQ(lines[4], "Clara : ");
    auto folder = std::filesystem::path(DOMINOES_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    Engine().Step(0.02);
    EXPECT_TRUE(engine::Screenshot::Save(Engine(), folder / "table-end-to-end-chat.png"));
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(TableSocialEndToEnd, AVoiceMessagePlaysItsSecondOnTheHeadlessOutput) {
    testsupport::DiskAudio audio;
    ASSERT_TRUE(audio.Opened());
    OpenPrivateTable();
    GuestClient(23).Send("chatMessage", Voice(1.0));
    ASSERT_TRUE(ChatCount(1)) << server.RecordJson();
    EXPECT_EQ(Played("voice_message_received"), 1);
    Tap("TableButtons/ChatButton");
    Wait(1.0);  // the arrival's sound is over
    engine::GameObject* line = Table()->ChatView()->parent->Children().back();
    auto* source = line->GetComponent<engine::AudioSource>();
    ASSERT_TRUE(source && source->Clip());
    EXPECT_EQ(source->Clip()->Samples(), 16000);
    EXPECT_EQ(source->Clip()->Frequency(), 16000);
    // Marks the end of what has been played so far, so that the arrival's sound stays out of the
    // measurement.
    std::size_t from = audio.Frames();
    Press(&line->GetComponentInChildren<engine::Button>()->GetGameObject());
    EXPECT_TRUE(source->IsPlaying());
    int rate = engine::AudioSystem::OutputFrequency();
    ASSERT_TRUE(audio.WaitForSound(from, static_cast<std::size_t>(rate)));
    auto loud = testsupport::DiskAudio::Loud(audio.Left(from), 200);
    // The output may run at another rate than the clip's 16000, so a second is counted in output
    // frames: at 48000 Hz that means 48000 loud frames, give or take 1440.
    EXPECT_NEAR(static_cast<double>(loud.count), rate, 0.03 * rate) << "one second of sound";
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(TableSocialEndToEnd, AVoiceMessageRecordedHereComesBackAsAnOwnVoiceLine) {
    std::vector<float> spoken(2 * 16000);
    for (std::size_t i = 0; i < spoken.size(); ++i) spoken[i] = 0.6f * std::sin(2.0f * 3.14159265f * 330.0f * i / 16000.0f);
    // The tone is handed over as what the microphone will hear. Its two seconds leave room for a
    // recording that is stopped somewhere after the first.
    testsupport::DiskAudio audio(Common::Chat::VoiceMessage::ToByteArray(spoken));
    ASSERT_TRUE(audio.Opened());
    OpenPrivateTable();
    // The seat's voice button records through this same recorder and sends what it took.
    auto* holder = engine::GameObject::Create("Recorder", At("GameplayMainRect"));
    Common::Chat::VoiceMessage recorder(engine::Ptr<engine::AudioSource>(holder->AddComponent<engine::AudioSource>()));
    ASSERT_TRUE(recorder.MicrophoneConnected());
    recorder.StartRecording();
    ASSERT_TRUE(RunUntil([] { return engine::Microphone::GetPosition() >= 16000; }));
    std::vector<std::uint8_t> voice = recorder.StopRecording();
    // A sample is a float of 4 bytes, so one second is 64000 bytes and the whole tone 128000. The
    // upper bound also keeps the later memcmp within `spoken`.
    ASSERT_GE(voice.size(), 16000u * 4);
    ASSERT_LE(voice.size(), spoken.size() * 4);
    Server::Data::ChatMesaageData message;
    message.userId = PlayerId();
    message.userName = PlayerName();
    message.messageVoice = std::make_shared<Common::Serialization::ArrayOf<std::uint8_t>>();
    message.messageVoice->assign(voice.begin(), voice.end());
    Service<Tessary::Server::ServerBase>()->Send(Tessary::Server::RequestCode::chatMessage,
                                                 Common::Serialization::JsonSerializer::Serialize(message));
    ASSERT_TRUE(ChatCount(1)) << server.RecordJson();
    const auto& echoed = *Table()->ChatViewData()->Messages()[0];
    EXPECT_EQ(echoed.userId, PlayerId());
    ASSERT_TRUE(echoed.messageVoice);
    EXPECT_EQ(echoed.messageVoice->size(), voice.size()) << "the voice bytes come back untouched";
    for (const Guest& guest : GUESTS) EXPECT_TRUE(GuestClient(guest.id).WaitFor("chatMessage"));

    Tap("TableButtons/ChatButton");
    engine::GameObject* line = Table()->ChatView()->parent->Children().back();
    auto* source = line->GetComponent<engine::AudioSource>();
    ASSERT_TRUE(source && source->Clip());
    EXPECT_EQ(source->Clip()->Samples(), static_cast<int>(voice.size() / 4));
    // The recording starts with the tone's first sample, so it must equal the beginning of
    // `spoken` byte for byte, however long it ran.
    EXPECT_EQ(std::memcmp(source->Clip()->Data().data(), spoken.data(), voice.size()), 0) << "what the microphone heard";
    EXPECT_TRUE(line->GetComponentInChildren<engine::Button>()->GetGameObject().ActiveInHierarchy()) << "its play button";
    EXPECT_EQ(Table()->usersView[0]->bubleView->Message(), "") << "no bubble on the local seat";
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(TableSocialEndToEnd, AGiftIsPaidFliesAndStaysAndATooDearOneIsRefusedAtHome) {
    OpenPrivateTable();
    int coins = Coins();
    ASSERT_GE(coins, 50);
    // The top seat is view 2, which Seat gave to Boris, hence receiver 22 in the message below.
    Tap("GameplayMainRect/UserView Top/Seat/GiftButton");
    Tap("Panels/GiftPanel/Card/Page1/Gift0");
    Tap("Panels/GiftPanel/Card/Send");
    std::string me = std::to_string(PlayerId());
    ASSERT_TRUE(RunUntil([&] { return ClientIn("sendGift").size() == 1; })) << server.RecordJson();
    EXPECT_EQ(ClientIn("sendGift")[0], R"({"giftId":"ID_GIFT_HEART","senderId":)" + me + R"(,"receiverId":22,"price":50})");
    // The coins drop when the client has handled the server's new balance, so this is awaited and
    // not read at once.
    ASSERT_TRUE(RunUntil([&] { return Coins() == coins - 50; })) << "the server's balance: " << Coins() << " of " << coins << " server " << server.Accounts().Coins(PlayerId()) << Interesting();
    auto* holder = At("GameplayMainRect/UserView Top/Seat/Gifts");
    ASSERT_TRUE(RunUntil([&] {
        auto icons = holder->GetComponentsInChildren<Tessary::UI::GiftTweenView>(false);
        return !icons.empty();
    }));
    // Time for the flight to end: the icon must still be at the seat afterwards, and there must be
    // just one.
    Wait(1.0);
    EXPECT_EQ(holder->GetComponentsInChildren<Tessary::UI::GiftTweenView>(false).size(), 1u);
    for (const Guest& guest : GUESTS) EXPECT_TRUE(GuestClient(guest.id).WaitFor("sendGift"));

    // Another player's gift to the local one: Anna pays, and it flies from her seat to seat 0.
    int before = Coins();
    GuestClient(21).Send("sendGift", R"({"giftId":"ID_GIFT_FLOWER","senderId":21,"receiverId":)" + me + R"(,"price":100})");
    auto* mine = At("GameplayMainRect/UserView Bottom/Seat/Gifts");
    ASSERT_TRUE(RunUntil([&] { return !mine->GetComponentsInChildren<Tessary::UI::GiftTweenView>(false).empty(); }))
        << Interesting();
    EXPECT_EQ(server.Accounts().Coins(21), 1000 - 100);
    Wait(0.5);
    EXPECT_EQ(Coins(), before) << "the receiver pays nothing";

    // Dearer than the coins left: refused at the table, nothing on the wire.
    Tap("GameplayMainRect/UserView Top/Seat/GiftButton");
    Tap("Panels/GiftPanel/Card/Tab2");
    Tap("Panels/GiftPanel/Card/Page2/Gift3");
    engine::TweenAnimation* refused = Table()->giftTableView->_enoughtMoneyTween.Get();
    ASSERT_NE(refused, nullptr);
    Tap("Panels/GiftPanel/Card/Send");
    // Checked directly after the tap, while the shake is still running. The half second that
    // follows gives a wrongly sent gift time to show up in the record, where the count must stay
    // at the one from before.
    EXPECT_TRUE(refused->Current().IsActive()) << "the refusal shakes the send button";
    Wait(0.5);
    EXPECT_TRUE(Shown("Panels/GiftPanel"));
    EXPECT_EQ(ClientIn("sendGift").size(), 1u);

    // A gift to nobody seated, as a server might still send it.
    int warnings = log.Count(engine::LogLevel::Warning, "has no seat to fly between");
    // Sent straight to the client's connection, past the game's own rules, because receiver 0 sits
    // nowhere. The client has to answer with a warning and no error.
    server.Send(static_cast<std::uint64_t>(ClientSocket()), "sendGift",
                R"({"giftId":"ID_GIFT_STAR","senderId":21,"receiverId":0,"price":300})");
    ASSERT_TRUE(RunUntil([&] { return log.Count(engine::LogLevel::Warning, "has no seat to fly between") > warnings; }));
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(TableSocialEndToEnd, TheManagerClosesTheWaitingRoomAndEachSoundPressIsStored) {
    OpenPrivateTable(true);
    Tap("TableButtons/OptionsButton");
    ASSERT_TRUE(Shown("Panels/Options/OptionsPanel/Background/ManagerControl")) << "a private room's manager";
    bool sounds = Manager().ApplicationSettings()->IsSoundsOn;
    // The button shown carries the present state's name, and pressing it switches to the other.
    // Starting from the setting as found, the two presses test both directions and leave it as it
    // was.
    Tap(std::string("Panels/Options/OptionsPanel/Background/UserControl/Buttons/Sound/") + (sounds ? "SoundOn" : "SoundOff"));
    auto stored = [] { return Common::Serialization::SaverAndLoader::Load("Settings", ""); };
    EXPECT_NE(stored().find(std::string("\"IsSoundsOn\":") + (sounds ? "false" : "true")), std::string::npos) << stored();
    Tap(std::string("Panels/Options/OptionsPanel/Background/UserControl/Buttons/Sound/") + (sounds ? "SoundOff" : "SoundOn"));
    EXPECT_NE(stored().find(std::string("\"IsSoundsOn\":") + (sounds ? "true" : "false")), std::string::npos) << stored();

    Tap("Panels/Options/OptionsPanel/Background/ManagerControl/Buttons/CloseRoom");
    Tap("Popups/WarningPopup/Card/Buttons/Confirm");
    ASSERT_TRUE(RunUntil([&] { return ClientIn("terminateRoom").size() == 1; })) << server.RecordJson();
    EXPECT_EQ(ClientIn("terminateRoom")[0], "");
    for (const Guest& guest : GUESTS) EXPECT_TRUE(GuestClient(guest.id).WaitFor("terminateRoom"));
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(TableSocialEndToEnd, APublicRoomsManagerGetsThePlayersLayout) {
    ASSERT_TRUE(reached) << server.RecordJson();
    TapMenu("MainMenu/MenuButtons/Multiplayer");
    TapMenu(MP + "RoomTypeButtons/PublicRoom");
    TapMenu(MP + "PublicOptions/GameTypeOptions/Option0");
    TapMenu(MP + "PublicOptions/PlayersOptions/Option1");
    TapMenu(MP + "PublicOptions/ChooseTable/CoinsTables/Table0/Play");
    ASSERT_TRUE(RunUntil([&] { return Scenes().ActiveSceneName() == "Game" && Table(); })) << server.RecordJson();
    ASSERT_TRUE(server.WaitFor("in", "gameProgress"));
    EXPECT_FALSE(server.Games().RoomOf(PlayerId()).empty());
    // The client is named manager on purpose: the manager's controls must stay hidden because the
    // room is public, not because somebody else manages it.
    Seat(PlayerId());
    Tap("TableButtons/OptionsButton");
    const std::string panel = "Panels/Options/OptionsPanel/Background/";
    EXPECT_TRUE(Shown(panel + "UserControl"));
    EXPECT_FALSE(Shown(panel + "ManagerControl"));
    EXPECT_TRUE(Shown(panel + "UserControl/Buttons/Quit"));
    EXPECT_FALSE(Shown(panel + "UserControl/Buttons/LeaveRoom")) << "only in a private room";
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(TableSocialEndToEnd, APrivateRoomsManagerCancelsTheGameWithTheOthersConsent) {
    OpenPrivateTable(true);
    auto& anna = GuestClient(21);
    // The waiting room's start button, and the game-start handler's state once the game begins.
    Service<Tessary::Server::ServerBase>()->Send(Tessary::Server::RequestCode::confirmGameStart, "");
    ASSERT_TRUE(anna.WaitFor("confirmGameStart")) << server.RecordJson();
    // In the client's own room only Anna has a seat besides the client, so her consent alone
    // starts the game, and later cancels it.
    anna.Send("accept");
    ASSERT_TRUE(anna.WaitFor("startStep")) << "the first round is on: " << server.RecordJson();
    Prototype::GameState() = Tessary::Gameplay::GameState::Game;
    Wait(0.2);

    Tap("TableButtons/OptionsButton");
    const std::string panel = "Panels/Options/OptionsPanel/Background/";
    ASSERT_TRUE(Shown(panel + "ManagerControl/Buttons/CancelGame"));
    Tap(panel + "ManagerControl/Buttons/CancelGame");
    ASSERT_TRUE(Shown("Popups/WarningPopup"));
    Tap("Popups/WarningPopup/Card/Buttons/Confirm");
    ASSERT_TRUE(RunUntil([&] { return ClientIn("confirmCancelGame").size() == 1; })) << server.RecordJson();
    EXPECT_EQ(ClientIn("confirmCancelGame")[0], "");
    EXPECT_FALSE(Shown(panel + "ManagerControl"));
    ASSERT_TRUE(anna.WaitFor("confirmCancelGame")) << "the seated player is asked";
    anna.Send("accept");
    // Anna was the one asked, but the watching guests must hear of the end too.
    for (const Guest& guest : GUESTS) EXPECT_TRUE(GuestClient(guest.id).WaitFor("cancelGame")) << guest.name;
    ASSERT_TRUE(RunUntil([&] {
        for (const auto& e : server.Record())
            if (e.kind == "out" && e.action == "cancelGame" && static_cast<int>(e.client) == ClientSocket()) return true;
        return false;
    })) << server.RecordJson();
    Wait(0.2);
    EXPECT_TRUE(server.Games().RoomOf(PlayerId()).empty()) << "the game is over for everybody";
    EXPECT_TRUE(RunUntil([&] { return Scenes().ActiveSceneName() == "MainMenu"; })) << "the client leaves the table";
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(TableSocialEndToEnd, APlayerLeavesAPrivateRoomOrQuitsToTheMainMenu) {
    for (const char* button : {"LeaveRoom", "Quit"}) {
        SCOPED_TRACE(button);
        OpenPrivateTable();
        Tap("TableButtons/OptionsButton");
        Tap(std::string("Panels/Options/OptionsPanel/Background/UserControl/Buttons/") + button);
        Tap("Popups/WarningPopup/Card/Buttons/Confirm");
        // The messages differ by button: LeaveRoom sends "removeRoom" and Quit sends "leaveRoom".
        std::string sent = std::string(button) == "LeaveRoom" ? "removeRoom" : "leaveRoom";
        ASSERT_TRUE(RunUntil([&] { return ClientIn(sent).size() == 1; })) << server.RecordJson();
        EXPECT_EQ(ClientIn(sent)[0], "");
        ASSERT_TRUE(RunUntil([&] { return Scenes().ActiveSceneName() == "MainMenu" && MenuAt("MainMenu/MenuButtons/Multiplayer"); }));
        EXPECT_TRUE(server.Games().RoomOf(PlayerId()).empty()) << "out of the room";
        // The second pass needs a fresh start. Guests left in the list would upset the pairing
        // with GUESTS and the number of updates to wait for, and old entries in the record would
        // satisfy the waits of OpenPrivateTable too early.
        guests.clear();
        server.ClearRecord();
        reached = true;
    }
    EXPECT_EQ(log.Errors(), 0);
}

}  // namespace
