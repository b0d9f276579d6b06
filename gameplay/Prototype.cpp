/*
 * Runs the table scene from start to end. OnCreated makes a fresh round model, chooses the skins,
 * builds the handlers by action name, subscribes and then asks the server for the current
 * progress. From there OnMessageGot passes each accepted message to its handler, which works on
 * the model and the views through the IGameplayContext side of this class. The statics outlive a
 * scene and are put back by process reset hooks, while the members go with the component. Losing
 * focus ends the subscriptions, and regaining it reloads the scene, so the state is asked for
 * anew.
 */
#include "gameplay/Prototype.h"

#include "application/advertisement/AdvertisementManager.h"
#include "application/scenes/GameSceneRecovery.h"
#include "application/scenes/SceneLoadingView.h"
#include "application/scenes/ScenesLoader.h"
#include "application/services/ConnectionLostView.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "foundation/container/ContainerManager.h"
#include "foundation/database/Database.h"
#include "foundation/database/records/TableSkinRecord.h"
#include "foundation/database/records/TileSetRecord.h"
#include "foundation/effects/EffectsSystem.h"
#include "foundation/events/EventHolder.h"
#include "foundation/chat/VoiceMessage.h"
#include "foundation/events/UIEvents.h"
#include "foundation/serialization/JsonSerializer.h"
#include "foundation/serialization/SaverAndLoader.h"
#include "gameplay/handlers/AdditionalTimerHandler.h"
#include "gameplay/handlers/CancelGameHandler.h"
#include "gameplay/handlers/ChatMessageHandler.h"
#include "gameplay/handlers/ConfirmStartRoundCancelHandler.h"
#include "gameplay/handlers/ConfirmStartRoundHandler.h"
#include "gameplay/handlers/ConfirmStartTeamRoundHandler.h"
#include "gameplay/handlers/ExitRoomHandler.h"
#include "gameplay/handlers/FinishStepHandler.h"
#include "gameplay/handlers/GameOverHandler.h"
#include "gameplay/handlers/GamePrestartHandler.h"
#include "gameplay/handlers/GamePrestartUpdateHandler.h"
#include "gameplay/handlers/GameProgressHandler.h"
#include "gameplay/handlers/GameStartHandler.h"
#include "gameplay/handlers/GiftSendHandler.h"
#include "gameplay/handlers/IResultsHandler.h"
#include "gameplay/handlers/PassStepHandler.h"
#include "gameplay/handlers/RebuyHandler.h"
#include "gameplay/handlers/RegenRoomHandler.h"
#include "gameplay/handlers/RoomManagmentHandler.h"
#include "gameplay/handlers/RoundOverHandler.h"
#include "ui/table/RoundOverView.h"
#include "gameplay/handlers/StartStepHandler.h"
#include "gameplay/handlers/UserLeaveHandler.h"
#include "platform/device/Device.h"
#include "server/account/ApplicationManager.h"
#include "server/account/EconomicsHelper.h"
#include "server/data/ChatMesaageData.h"
#include "server/data/Player.h"
#include "server/data/StepData.h"
#include "server/data/Tile.h"
#include "server/link/ServerBase.h"
#include "ui/table/GiftTableView.h"
#include "ui/table/NavigateButtonsView.h"
#include "ui/table/TableView.h"
#include "ui/table/UserView.h"

namespace Tessary::Gameplay {

using Container::ContainerManager;
using Common::Serialization::JsonSerializer;
using Common::Serialization::SaverAndLoader;

namespace {

// Get writes an error line for a type that is not registered, so Contains is asked first. Use this
// for services the scene can do without; the result is null when there is none.
template <typename T>
std::shared_ptr<T> Registered() {
    return ContainerManager::Contains<T>() ? ContainerManager::Get<T>() : nullptr;
}

// The first record of `records` whose key is `wanted`; else the one of "1"; else the first,
// each step down with a warning.
template <typename R, typename Key>
std::shared_ptr<R> ChooseRecord(const std::vector<std::shared_ptr<R>>& records, const std::string& wanted, Key key,
                                const char* what) {
    // Null records are skipped, and the first match wins when two records share a key.
    auto find = [&](const std::string& id) -> std::shared_ptr<R> {
        for (const auto& r : records)
            if (r && key(*r) == id) return r;
        return nullptr;
    };
    if (auto chosen = find(wanted)) return chosen;
    // A search for "1" that has just failed is not repeated. A wanted "7" that is missing warns,
    // then tries "1"; a wanted "1" that is missing goes straight to the first record.
    if (wanted != "1") {
        engine::Log::Warning(engine::Format("No {0} \"{1}\"; using \"1\"", what, wanted));
        if (auto chosen = find("1")) return chosen;
    }
    engine::Log::Warning(engine::Format("No {0} \"1\"; using the first one", what));
    // The result is null for an empty list, so callers test it before use.
    return records.empty() ? nullptr : records.front();
}

}  // namespace

// The value and its reset hook are made together on the first call, so the hook is added once
// however often the accessor runs. The hook goes through the accessor because the static is still
// being built when the hook is added; it must not run before the initializer has returned. The
// accessors below follow the same pattern.
engine::Ptr<Prototype>& Prototype::prototype() {
    static engine::Ptr<Prototype> value = [] {
        engine::ProcessState::AddResetHook("Prototype.prototype", [] { prototype().Reset(); });
        return engine::Ptr<Prototype>();
    }();
    return value;
}

std::string& Prototype::GameType() {
    static std::string value = [] {
        engine::ProcessState::AddResetHook("Prototype.GameType", [] { GameType().clear(); });
        return std::string();
    }();
    return value;
}

int& Prototype::ClosedAmount() {
    static int value = [] {
        engine::ProcessState::AddResetHook("Prototype.ClosedAmount", [] { ClosedAmount() = 0; });
        return 0;
    }();
    return value;
}

// The reset value has to match the initial one, which here is true and not the zero value of the
// type.
bool& Prototype::IsHightlightingEnabled() {
    static bool value = [] {
        engine::ProcessState::AddResetHook("Prototype.IsHightlightingEnabled", [] { IsHightlightingEnabled() = true; });
        return true;
    }();
    return value;
}

// Null until ChooseSkins has set it; GameTiles then gives an empty list.
std::shared_ptr<Vantel::KilnDatabase::Tables::ITable<Data::Records::TileRecord>>& Prototype::TargetTiles() {
    static std::shared_ptr<Vantel::KilnDatabase::Tables::ITable<Data::Records::TileRecord>> value = [] {
        engine::ProcessState::AddResetHook("Prototype.TargetTiles", [] { TargetTiles().reset(); });
        return nullptr;
    }();
    return value;
}

// The type is written with its full namespace because inside the class the plain name GameState
// means this method.
Tessary::Gameplay::GameState& Prototype::GameState() {
    static Tessary::Gameplay::GameState value = [] {
        engine::ProcessState::AddResetHook("Prototype.GameState",
                                           [] { GameState() = Tessary::Gameplay::GameState::None; });
        return Tessary::Gameplay::GameState::None;
    }();
    return value;
}

// Starts as a null list and goes back to null on a reset, unlike ExposedValues, so a reader has to
// test it before use.
PlayerList& Prototype::PrestartUsers() {
    static PlayerList value = [] {
        engine::ProcessState::AddResetHook("Prototype.PrestartUsers", [] { PrestartUsers().reset(); });
        return PlayerList();
    }();
    return value;
}

// Starts as an empty list, and both the reset hook and Reset put a new empty list in place, so
// none of them leaves it null.
TileList& Prototype::ExposedValues() {
    static TileList value = [] {
        engine::ProcessState::AddResetHook("Prototype.ExposedValues",
                                           [] { ExposedValues() = std::make_shared<TileList::element_type>(); });
        return std::make_shared<TileList::element_type>();
    }();
    return value;
}

Prototype::Prototype() = default;

Prototype::~Prototype() = default;

void Prototype::OnCreated() {
    // The lists and the seat map exist before any handler is built, so handlers get them non-null.
    // The team map is not made here and stays null until SetUserTeam.
    users = std::make_shared<PlayerList::element_type>();
    spectators = std::make_shared<PlayerList::element_type>();
    tableVerticalTiles = std::make_shared<TileList::element_type>();
    tableHorizontalTiles = std::make_shared<TileList::element_type>();
    userViewers = std::make_shared<UserViewers::element_type>();

    // The time scale belongs to the engine and not to the scene, so a value left by earlier play
    // is put back to normal speed here.
    engine::Time::SetTimeScale(1.0);
    prototype() = engine::Ptr<Prototype>(this);
    if (auto ads = Registered<Application::AdvertisementManager>(); ads && ads->IsAvailable()) {
        if (auto advert = ads->GetAdvertisement(Application::AdvertisementPlaces::Every3rdDeath)) advert->Hide();
        if (auto advert = ads->GetAdvertisement(Application::AdvertisementPlaces::DefaultBanner)) advert->Hide();
    }
    ShowSceneButtons();
    ChooseSkins();
    GameState() = Tessary::Gameplay::GameState::None;
    // Must come before BuildHandlers, which hands chatView to the chat message handler's
    // constructor.
    CreateChat();
    BuildHandlers();
    // A desktop has one pointer, so there is no multi-touch to switch off.
    platform::Device::SetKeepScreenAwake(true);
    if (auto* engine = engine::Engine::Current())
        focusConnection = engine->FocusChanged.Add(this, &Prototype::OnApplicationFocus);
    // The hooks hold a bare pointer to this component, so OnDestroyed has to clear them, naming
    // the same owner.
    Application::GameSceneRecovery::SetTableHooks(
        this, [this] { Unsubscribe(); }, [this] { Quit(); });
    // Subscribing comes before the request, and after the handlers are built, so that the answer
    // finds both a listener and a handler.
    Subscribe();
    AskForGameProgress();
}

// With no application manager registered both flags are false and the listed buttons are hidden.
// In a multiplayer room that is not private, the chat and gift buttons show and the voice buttons
// stay hidden.
void Prototype::ShowSceneButtons() {
    auto manager = Registered<Application::ApplicationManager>();
    bool multiplayer = manager && manager->IsMultiplayer;
    bool privateRoom = manager && manager->PrivateRoom;
    for (const auto& button : voiceChatButtons)
        if (auto* o = button.Get()) o->SetActive(multiplayer && privateRoom);
    if (auto* o = deckChatButtonButton.Get()) o->SetActive(multiplayer);
    for (const auto& button : giftButtons)
        if (auto* o = button.Get()) o->SetActive(multiplayer);
}

void Prototype::ChooseSkins() {
    auto database = Vantel::KilnDatabase::Database::RuntimeInstance();
    // Without a database the static keeps the tiles of an earlier scene, and the table image keeps
    // the sprite it was built with.
    if (!database) return;
    if (auto sets = database->GetTable<Data::Records::TileSetRecord>()) {
        // The saved choice is an id as text, "1" when nothing was saved. A saved id that is no
        // longer in the table falls back through ChooseRecord instead of leaving the table without
        // tiles.
        auto chosen = ChooseRecord(sets->Records(), SaverAndLoader::Load("Active_Tile", "1"),
                                   [](const Data::Records::TileSetRecord& r) { return r.SetId(); }, "tile set");
        TargetTiles() = chosen ? chosen->GetTilesTable() : nullptr;
    }
    if (auto skins = database->GetTable<Data::Records::TableSkinRecord>()) {
        auto chosen = ChooseRecord(skins->Records(), SaverAndLoader::Load("Active_Table", "1"),
                                   [](const Data::Records::TableSkinRecord& r) { return r.SkinId(); }, "table skin");
        if (auto* image = tableSkin.Get(); image && chosen) image->sprite = chosen->SkinSprite();
    }
}

// The keys are the action names of incoming messages, matched exactly. DisposeHandler looks them
// up by the name of a RequestCode, and ProgressMainStep, ProgressAdditionalStep and SettleResults
// use literals, so a renamed key must change there too. The order of the calls is also the order
// of disposal. The views are read from the scene references now, so those must be set before scene
// start.
void Prototype::BuildHandlers() {
    using namespace Handlers;
    auto& table = serverEventsHandler;
    table = HandlerTable();
    // One confirmation of the waiting room sends one request: the two handlers share its listener.
    auto confirmedSlot = std::make_shared<RoomConfirmedSlot>();
    table.Set("gamePrestart", std::make_shared<GamePrestartHandler>(*this, prebattleView, gameOverView, prebetableButton,
                                                                   deckChatButtonButton, roundConfirmationView,
                                                                   confirmedSlot));
    table.Set("gamePrestartUpdate",
              std::make_shared<GamePrestartUpdateHandler>(*this, prebattleView, roundConfirmationView, prebetableButton));
    table.Set("regenRoom", std::make_shared<RegenRoomHandler>(*this, prebattleView));
    table.Set("gameStart", std::make_shared<GameStartHandler>(*this, prebattleView, roundOverView, gameOverView,
                                                             tableTemplete, tableRoot, statsView, deckChatButtonButton,
                                                             prebetableButton));
    // Two actions share one handler class but get an object each, so disposing the handler of one
    // name is not a call on the other. The same holds for gameProgress and reconnect below.
    table.Set("confirmGameStart", std::make_shared<ConfirmStartRoundHandler>(*this, roundConfirmationView));
    table.Set("confirmRoundStart", std::make_shared<ConfirmStartRoundHandler>(*this, roundConfirmationView));
    table.Set("confirmRoundCancel",
              std::make_shared<ConfirmStartRoundCancelHandler>(*this, prebattleView, roundConfirmationView, confirmedSlot));
    table.Set("startStep",
              std::make_shared<StartStepHandler>(*this, dominosStack, teamRoundConfirmationView, stockView, passButton));
    table.Set("finishStep", std::make_shared<FinishStepHandler>(*this, stockView, dominosStack));
    table.Set("passed", std::make_shared<PassStepHandler>(*this));
    table.Set("leftRoom", std::make_shared<UserLeaveHandler>(*this, gameOverView));
    table.Set("roundOver", std::make_shared<RoundOverHandler>(*this, roundOverView));
    table.Set("gameOver", std::make_shared<GameOverHandler>(*this, gameOverView, roundOverView));
    table.Set("roomManagement", std::make_shared<RoomManagmentHandler>(prebattleView, *this));
    table.Set("rebuy", std::make_shared<RebuyHandler>(stockView, dominosStack, *this));
    table.Set("gameProgress", std::make_shared<GameProgressHandler>(*this, giftTweenTemplate, roundOverView,
                                                                   tableTemplete, tableRoot, statsView,
                                                                   prebetableButton));
    table.Set("reconnect", std::make_shared<GameProgressHandler>(*this, giftTweenTemplate, roundOverView, tableTemplete,
                                                                tableRoot, statsView, prebetableButton));
    table.Set("chatMessage", std::make_shared<ChatMessageHandler>(*this, chatView, chatNotificator));
    table.Set("sendGift", std::make_shared<GiftSendHandler>(*this, giftTweenTemplate, gameplayMainRect));
    table.Set("terminateRoom", std::make_shared<ExitRoomHandler>());
    table.Set("removeRoom", std::make_shared<ExitRoomHandler>());
    table.Set("additionTimer", std::make_shared<AdditionalTimerHandler>(*this));
    table.Set("teamRoundConfirmation",
              std::make_shared<ConfirmStartTeamRoundHandler>(*this, teamRoundConfirmationView, roundOverView));
    table.Set("confirmCancelGame", std::make_shared<CancelGameHandler>(*this, warningPopupView, cancelPopupView,
                                                                      navigateButtonsView, stockView, statsView));
    table.Set("cancelGame", std::make_shared<CancelGameHandler>());
}

void Prototype::AskForGameProgress() {
    // The container's own error line says when no server is registered; then nothing is sent.
    if (auto server = ContainerManager::Get<Server::ServerBase>()) server->Send(Server::RequestCode::gameProgress, "");
}

void Prototype::OnDestroyed() {
    if (voiceMessage) voiceMessage->Dispose();
    DisposeGameProgressTimer();
    // The listeners go before the handlers are disposed, so no message can start new work in a
    // handler that has already been stopped.
    Unsubscribe();
    focusConnection.Disconnect();
    Application::GameSceneRecovery::ClearTableHooks(this);
    // The handlers keep a reference to this controller, so delayed work that outlived it would
    // reach a destroyed object. Disposing cancels that work; the entries themselves go with the
    // member table.
    for (const auto& [key, handler] : serverEventsHandler.Entries())
        if (handler) handler->Dispose();
}

// The optional is emptied as well as cancelled, because OnServerError takes a set value to mean
// that a reconnection is still waiting. A second call does nothing.
void Prototype::DisposeGameProgressTimer() {
    if (!gameProgressDisposable) return;
    gameProgressDisposable->Cancel();
    gameProgressDisposable.reset();
}

void Prototype::OnMessageGot(const std::string& action, const Server::EnvelopeData& data) {
    // Balance answers and pongs return before the handler lookup, so they leave a pending
    // reconnection timer and the stored progress action as they are.
    if (action == "balanceRequest") {
        Common::Economics::EconomicsHelper::OnMessageGot(data);
        return;
    }
    if (action == "pong") return;
    if (action == "error") {
        OnServerError();
        return;
    }
    IServerEventHandler* handler = serverEventsHandler.Find(action);
    // An unknown action or null data is dropped before the timer is touched, so the stored action
    // keeps waiting for a message that is really handled.
    if (!handler || data.IsNull()) return;
    DisposeGameProgressTimer();
    // The member is emptied before the call, so the action runs once, and one that stores a
    // successor leaves it for the next handled message. It runs before Handle, so the handler sees
    // the model as the action left it.
    if (auto action = std::exchange(gameProgressAction, nullptr)) action();
    handler->Handle(data);
}

void Prototype::OnServerError() {
    // Normal speed is restored just when a reconnection timer was pending; an error at another
    // time leaves the time scale alone.
    if (gameProgressDisposable) {
        engine::Time::SetTimeScale(1.0);
        DisposeGameProgressTimer();
    }
    Application::GameSceneRecovery::PauseWatchdogUntilNextScene();
    Application::GameSceneRecovery::Request();
}

// Messages that arrive while the window is in the background are not applied here. On return the
// whole scene is loaded again, and the new controller's OnCreated asks for the current progress,
// which is why this method does not subscribe again.
void Prototype::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) {
        Unsubscribe();
        if (auto watchdog = Registered<Application::ConnectionLostView>()) watchdog->DisableConnectionCheck();
        if (auto overlay = Registered<Application::SceneLoadingView>()) overlay->Show(Application::LoadingType::Default);
        return;
    }
    // Cancelled before the load begins, so the timer cannot fire into the scene that is being
    // replaced.
    DisposeGameProgressTimer();
    if (auto watchdog = Registered<Application::ConnectionLostView>()) watchdog->EnableConnectionCheck();
    Application::ScenesLoader::LoadScene(Application::ApplicationScenes::Game, Application::LoadingType::Default, true);
}

void Prototype::SetUsersView(const std::vector<engine::Ptr<UI::UserView>>& value) { usersView = value; }

// Each call makes new tiles, so a caller can change or hand out its own without touching the
// skin's records or another caller's list. A record with up value 6 and down value 4 becomes
// Tile(6, 4).
std::vector<std::shared_ptr<::Server::Data::Tile>> Prototype::GameTiles() const {
    std::vector<std::shared_ptr<::Server::Data::Tile>> tiles;
    if (auto& table = TargetTiles())
        for (const auto& record : table->Records())
            tiles.push_back(std::make_shared<::Server::Data::Tile>(record->UpValue(), record->DownValue()));
    return tiles;
}

// The lists are replaced and not cleared: whoever still holds an old shared list keeps its
// contents, and has to ask again to see the new one.
void Prototype::Reset() {
    ExposedValues() = std::make_shared<TileList::element_type>();
    for (const auto& seat : usersView)
        if (auto* view = seat.Get()) view->ResetProgress();
    spectators = std::make_shared<PlayerList::element_type>();
    tableHorizontalTiles = std::make_shared<TileList::element_type>();
    tableVerticalTiles = std::make_shared<TileList::element_type>();
    // A round that starts within the wait has seated its players by then: their seats stay.
    int roundAtReset = round;
    // The comparison tells whether a new round began during the wait. A Reset in round 2 remembers
    // 2; if SetRound(3) comes within 0.9 s, 3 differs from 2 and the map stays, while a round
    // still at 2 gets a new empty map. Each Reset starts its own wait.
    Invoke(USER_VIEWERS_RESET_SECONDS, [this, roundAtReset] {
        if (round == roundAtReset) userViewers = std::make_shared<UserViewers::element_type>();
    });
}

void Prototype::ResetTable() {
    UI::TableView* table = tableView.Get();
    // Without a table view nothing happens at all; the seats are not reset either.
    if (!table) return;
    // Must run while the view still exists, so it comes before the destruction of its object.
    table->RemoveAll();
    for (const auto& seat : usersView)
        if (auto* view = seat.Get()) view->Reset();
    engine::GameObject::Destroy(&table->GetGameObject());
    // Dropping the pointer makes a repeated call end at the check above, and TableView() reports
    // none until the next round sets one.
    tableView.Reset();
}

void Prototype::HideNavigationUI() {
    if (auto* view = navigateButtonsView.Get()) view->Hide();
}

// The room is left before the scene load starts. With no server registered the leave is skipped
// and the main menu still loads.
void Prototype::Quit() {
    if (auto server = Registered<Server::ServerBase>()) server->LeaveRoom();
    Application::ScenesLoader::LoadScene(Application::ApplicationScenes::MainMenu, Application::LoadingType::Default,
                                         true);
}

// The step is turned into JSON because Handle takes the text of a message, so a step built locally
// takes the same path through the handler as one from the server. The call goes round
// OnMessageGot, so neither the reconnection timer nor the stored progress action is touched.
void Prototype::ProgressMainStep(std::shared_ptr<::Server::Data::StepData> stepData) {
    if (auto* handler = serverEventsHandler.Find("startStep")) handler->Handle(JsonSerializer::Serialize(stepData));
}

// Works like ProgressMainStep, with the player's JSON as the message text; nothing happens when
// the handler is not in the table.
void Prototype::ProgressAdditionalStep(std::shared_ptr<::Server::Data::Player> player) {
    if (auto* handler = serverEventsHandler.Find("additionTimer")) handler->Handle(JsonSerializer::Serialize(player));
}

void Prototype::SendChatMessage(const std::string& userName, const std::string& message) {
    ::Server::Data::ChatMesaageData chat;
    // The name and the text are the caller's, while the id is the local player's, so SetUserId
    // must have run for the message to carry the right sender.
    chat.messageText = message;
    chat.userName = userName;
    chat.userId = userId;
    if (auto server = ContainerManager::Get<Server::ServerBase>())
        server->Send(Server::RequestCode::chatMessage, JsonSerializer::Serialize(chat));
    if (auto effects = Registered<Common::Effects::EffectsSystem>()) effects->Play("chat_message_sent");
}

void Prototype::Subscribe() {
    // Removing first makes repeated calls harmless: a second listener would pass each message to
    // its handler twice.
    Unsubscribe();
    if (auto server = Registered<Server::ServerBase>()) {
        server->MessageGot.Add(this, &Prototype::OnMessageGot);
        // Remembered so that Unsubscribe can find this very server even if another one has been
        // registered since. The reference is weak, so the controller does not keep a closed server
        // alive.
        listenedServer = server;
    }
    Common::EventsSystem::EventHolder<UI::UIEvents>::Dispatcher().AddListener<UI::UIEvents::TileClicked>(
        this, &Prototype::OnTileClicked);
    // The callback holds a bare pointer to this controller and must not outlast it; Unsubscribe
    // swaps it out. Its result tells the panel whether the gift was sent.
    if (auto* gifts = giftTableView.Get())
        gifts->OnTableSelected = [this](int price, const std::string& type) { return OnGiftButtonClcked(price, type); };
}

// Subscribe calls this before anything has been added, so each removal here has to cope with a
// listener that is not there.
void Prototype::Unsubscribe() {
    // A declining callback is put in place instead of an empty one, so the panel still has
    // something to call and no gift is sent.
    if (auto* gifts = giftTableView.Get()) gifts->OnTableSelected = UI::GiftTableView::DeclineAll;
    Common::EventsSystem::EventHolder<UI::UIEvents>::Dispatcher().RemoveListener<UI::UIEvents::TileClicked>(
        this, &Prototype::OnTileClicked);
    // The lock gives null when that server is already gone, and then there is nothing to remove
    // from it.
    if (auto server = listenedServer.lock()) server->MessageGot.Remove(this, &Prototype::OnMessageGot);
    listenedServer.reset();
    // The registered server can differ from the remembered one, so it is cleared too; when they
    // are the same, the listener has already been removed above.
    if (auto server = Registered<Server::ServerBase>()) server->MessageGot.Remove(this, &Prototype::OnMessageGot);
}

// The code's enum name is the key in the handler table, and a code without an entry is ignored.
// The handler stays in the table and can receive later messages.
void Prototype::DisposeHandler(Server::RequestCode requestCode) {
    if (auto* handler = serverEventsHandler.Find(Common::Serialization::EnumToString(requestCode))) handler->Dispose();
}

void Prototype::SettleResults() {
    UI::RoundOverView* statistics = roundOverView.Get();
    // Read before the handlers are disposed, because disposing stops the view's routine and the
    // answer would be lost.
    bool unfilled = statistics && statistics->Running();
    bool pending = false;
    // A missing handler gives a null cast and is skipped. The cancel call stands on the left of
    // the "or" so that it runs for gameOver even when roundOver has already reported a pending
    // show; the other way round, the second show would be left waiting.
    for (const char* key : {"roundOver", "gameOver"})
        if (auto* results = dynamic_cast<Handlers::IResultsHandler*>(serverEventsHandler.Find(key)))
            pending = results->CancelPendingShows() || pending;
    // Disposed after the pending shows were counted, since disposal cancels delayed work and would
    // hide that a show was waiting.
    DisposeHandler(Server::RequestCode::roundOver);
    DisposeHandler(Server::RequestCode::gameOver);
    // The table goes just when a cancelled show would have removed it. With nothing pending but
    // the statistics still running, the table stays and only the round-over signal below is
    // raised; with neither, both steps are skipped and a table in play is untouched.
    if (pending) ResetTable();
    // Statistics that never filled never told the hands, the boneyard and the holders that the
    // round is over; the next deal needs them reset (else its tiles lie on each other).
    if (pending || unfilled) UI::RoundOverView::RoundOver().Raise();
}

}  // namespace Tessary::Gameplay
