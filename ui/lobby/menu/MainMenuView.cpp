/*
 * Connects the menu's panels to the server link, the account, the adverts and the support chat. A
 * room submitted by any of three panels becomes a join request with a time-out; success, refusal,
 * time-out, sign-out and the end of the scene all cancel what is left of it. Server messages
 * arrive as a code and a text and are sorted in one place. Sign-out clears the account, empties
 * the container but for a few services and loads the installer scene.
 */
#include "ui/lobby/menu/MainMenuView.h"

#include "application/advertisement/AdvertisementManager.h"
#include "application/scenes/SceneLoadingView.h"
#include "application/scenes/ScenesLoader.h"
#include "application/services/ConnectionLostView.h"
#include "application/services/SupportChat.h"
#include "application/services/UpdateCheckerView.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "foundation/container/ContainerManager.h"
#include "foundation/economics/CurrencyCode.h"
#include "foundation/gui/IDisplayer.h"
#include "foundation/serialization/JsonSerializer.h"
#include "foundation/serialization/SaverAndLoader.h"
#include "platform/secure/SecureStore.h"
#include "server/account/ApplicationManager.h"
#include "server/account/EconomicsHelper.h"
#include "server/data/JoinRoomData.h"
#include "server/data/RoomsData.h"
#include "server/data/User.h"
#include "server/link/ServerBase.h"
#include "server/signin/AuthorizationState.h"
#include "ui/lobby/chat/ChatView.h"
#include "ui/lobby/chat/ChatViewData.h"
#include "ui/lobby/signin/AuthorizationViewData.h"

#include <algorithm>

namespace Tessary::UI {

using Application::AdvertisementManager;
using Application::AdvertisementPlaces;
using Application::ApplicationManager;
using Application::ApplicationScenes;
using Application::LoadingType;
using Application::SceneLoadingView;
using Application::ScenesLoader;
using Application::Install::States::AuthorizationState;
using Common::Economics::CurrencyCode;
using Common::Economics::EconomicsHelper;
using Common::Serialization::JsonSerializer;
using Common::Serialization::SaverAndLoader;
using Container::ContainerManager;
using Server::RequestCode;
using Server::ServerBase;
namespace Data = ::Server::Data;

namespace {

// The stored skin choices, which belong to the account that made them.
constexpr const char* ACTIVE_TABLE_KEY = "Active_Table";
constexpr const char* ACTIVE_TILE_KEY = "Active_Tile";

// The advert manager when screens may ask for its adverts.
std::shared_ptr<AdvertisementManager> AvailableAdverts() {
    // Null stands for both a missing and an unavailable manager, so callers need one test. The
    // later steps of a join ask the container directly instead, and so still reach the adverts
    // while the manager reports itself unavailable.
    auto adverts = ContainerManager::Registered<AdvertisementManager>();
    return adverts && adverts->IsAvailable() ? adverts : nullptr;
}

void HideAdverts(AdvertisementManager& adverts) {
    for (auto place : {AdvertisementPlaces::Every3rdDeath, AdvertisementPlaces::DefaultBanner})
        if (auto advert = adverts.GetAdvertisement(place)) advert->Hide();
}

void ShowOverlay(LoadingType type) {
    if (auto overlay = ContainerManager::Registered<SceneLoadingView>()) overlay->Show(type);
}

void HideOverlay() {
    if (auto overlay = ContainerManager::Registered<SceneLoadingView>()) overlay->Hide();
}

engine::Scheduler* MainScheduler() {
    // Null when no engine is running; callers then go without their timer.
    auto* running = engine::Engine::Current();
    return running ? &running->GetScheduler() : nullptr;
}

std::string WithoutQuotes(std::string text) {
    // Removes every double quote, inner ones included: "Room "A" is full" becomes Room A is full.
    text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
    return text;
}

}  // namespace

// ---- scene start and end ----

void MainMenuView::OnCreated() {
    // The time scale is global, so a value set by an earlier scene would otherwise still apply in
    // the menu.
    engine::Time::SetTimeScale(1.0);
    if (auto adverts = AvailableAdverts()) HideAdverts(*adverts);
    // One handler serves all three panels. It captures this directly, so none of its connections
    // may outlive the menu.
    auto submitted = [this](const std::shared_ptr<Data::RoomData>& room, bool forceCreate) {
        OnRoomSettingsSubmitted(room, forceCreate);
    };
    if (MultiplayerSettingsView* multiplayer = multiplayerSettingsView.Get())
        multiplayerSubmitted = multiplayer->Submitted.Add(submitted);
    if (SingleplayerSettingsView* singleplayer = singleplayerSettingsView.Get())
        singleplayerSubmitted = singleplayer->Submitted.Add(submitted);
    if (RoomsView* rooms = roomsView.Get()) roomChoosen = rooms->RoomChoosen.Add(submitted);
    if (auto server = ContainerManager::Registered<ServerBase>()) {
        joinFailed = server->RoomJoinFailed.Add(this, &MainMenuView::OnJoinRoomFailed);
        joined = server->RoomJoined.Add(this, &MainMenuView::OnRoomJoined);
        messageGot = server->MessageGot.Add(
            [this](const std::string& requestCode, const std::string& data) { OnMessageGot(requestCode, data); });
    }
    // This leads to the OnMessageGot without arguments, which refreshes the chat; the one with two
    // arguments handles server messages.
    supportChatUpdated = Application::SupportChat::MessageGot().Add([this] { OnMessageGot(); });
    // Once per server: a server of a later start-up run needs its own subscription.
    Application::SupportChat::Init();
}

void MainMenuView::OnStart() {
    // The overlay comes from the container, not from this scene, so one left up before the menu
    // started has to be taken down here.
    HideOverlay();
    if (auto adverts = AvailableAdverts())
        if (auto advert = adverts->GetAdvertisement(AdvertisementPlaces::Every3rdDeath)) advert->RequestAd();
    UpdateMenu();
}

void MainMenuView::OnDestroyed() {
    // The chat's signal does not belong to this scene, and both timers capture this: left running,
    // they would call into a destroyed menu.
    supportChatUpdated.Disconnect();
    errorShowing.Cancel();
    CancelJoin();
}

void MainMenuView::UpdateMenu() { EconomicsHelper::UpdateCurrency(); }

// ---- the panels and the sign-in gate ----

void MainMenuView::OnSingleplayerButtonClicked() {
    if (SingleplayerSettingsView* singleplayer = singleplayerSettingsView.Get()) singleplayer->Show();
}

void MainMenuView::OnSingleBackClicked() {
    // Showing resets the room to the single-player defaults.
    if (SingleplayerSettingsView* singleplayer = singleplayerSettingsView.Get()) {
        singleplayer->Show();
        singleplayer->Hide();
    }
}

void MainMenuView::OnMultiplayerButtonClicked() {
    auto manager = ContainerManager::Registered<ApplicationManager>();
    if (!manager) return;
    // Only an authenticated account reaches the panel directly; anyone else gets the sign-in
    // first, and OnSignedIn opens the panel afterwards.
    if (manager->PlayerAccount()->Authenticated) {
        if (MultiplayerSettingsView* multiplayer = multiplayerSettingsView.Get()) multiplayer->Show();
        return;
    }
    HideOverlay();
    auto state = std::make_shared<AuthorizationState>([this](AuthorizationState&, const std::string& error) {
        engine::Log::Warning(error);
        // Written directly rather than through OnErrorGot, so the sign-in error gets no timer of
        // its own to clear it.
        if (engine::Text* text = errorText.Get()) text->SetText(error);
    });
    // Kept in a member because OnSignedIn must pass this same object to HideTarget.
    authorizationData = std::make_shared<AuthorizationViewData>(state);
    if (auto displayer = ContainerManager::Registered<Common::GUI::IDisplayer>()) displayer->Display(authorizationData);
    // Connected before the state is entered, so that a sign-in completing within that call is not
    // missed.
    signedIn = AuthorizationState::StateCompleteGlobal().Add(this, &MainMenuView::OnSignedIn);
    state->OnEnterState();
}

// Runs once, at the first successful sign-in after the gate opened. The server link holds what is
// sent here until the connection has reopened with the new account's token.
void MainMenuView::OnSignedIn() {
    signedIn.Disconnect();
    EconomicsHelper::UpdateCurrency();
    if (MultiplayerSettingsView* multiplayer = multiplayerSettingsView.Get()) multiplayer->Show();
    HideOverlay();
    if (auto displayer = ContainerManager::Registered<Common::GUI::IDisplayer>()) displayer->HideTarget(authorizationData);
    // The reply comes back through OnMessageGot and ends in OnPurchasesGot.
    if (auto server = ContainerManager::Registered<ServerBase>()) server->Send(RequestCode::purchasesRequest, "");
}

void MainMenuView::OnMultiPlayerBackClicked() {
    // Passes the gate again: for a signed-in player the panel is shown and then hidden, for anyone
    // else the sign-in opens.
    OnMultiplayerButtonClicked();
    if (MultiplayerSettingsView* multiplayer = multiplayerSettingsView.Get()) {
        multiplayer->Hide();
        // The hidden panel is left on its public path.
        multiplayer->OnPublicRoomClicked();
    }
}

// ---- joining a room ----

void MainMenuView::OnRoomSettingsSubmitted(const std::shared_ptr<Data::RoomData>& roomData, bool forceCreate) {
    // A new choice replaces a join still waiting, whose time-out would otherwise disconnect the
    // player in the middle of the new one.
    CancelJoin();
    ShowOverlay(LoadingType::Default);
    auto manager = ContainerManager::Registered<ApplicationManager>();
    // The banner goes with public rooms only; with PrivateRoom set, or no account manager, none is
    // requested.
    if (auto adverts = AvailableAdverts(); adverts && manager && !manager->PrivateRoom) {
        if (auto banner = adverts->GetAdvertisement(AdvertisementPlaces::DefaultBanner)) {
            // The callback is stored in the banner itself, so a shared pointer in it would keep
            // the banner alive through its own member.
            std::weak_ptr<Application::AdvertisementBase> loaded = banner;
            banner->OnAdLoaded = [loaded] {
                if (auto shown = loaded.lock()) shown->Show();
            };
            banner->RequestAd();
        }
    }
    Join(roomData, forceCreate);
}

void MainMenuView::Join(const std::shared_ptr<Data::RoomData>& roomData, bool forceCreate) {
    CancelJoin();
    if (auto adverts = ContainerManager::Registered<AdvertisementManager>())
        if (auto advert = adverts->GetAdvertisement(AdvertisementPlaces::Every3rdDeath)) {
            // The advert is shared through its manager, so handlers set on it earlier would stay
            // and could still run once the player has left the menu.
            advert->OnAdFailedToLoad = nullptr;
            advert->OnAdClosed = nullptr;
            advert->OnAdRewarded = nullptr;
        }
    auto server = ContainerManager::Registered<ServerBase>();
    auto manager = ContainerManager::Registered<ApplicationManager>();
    if (!server || !manager || !roomData) return;
    const auto& account = manager->PlayerAccount();
    auto user = std::make_shared<Data::User>();
    user->id = account->PlayerId();
    const auto& currencies = account->Currencies();
    // The first currency in the list is sent as the coins; a missing list, an empty one or a null
    // first entry gives 0.
    user->coins = currencies && !currencies->empty() && currencies->front() ? static_cast<int>(currencies->front()->Current()) : 0;
    user->userName = account->PlayerName();
    // An absent password is sent as an empty one. This changes the room object shared with the
    // caller, not a copy.
    if (!roomData->password) roomData->password = "";
    Data::JoinRoomData join;
    join.forceCreate = forceCreate;
    join.user = user;
    join.room = roomData;
    // Sent at once when connected; otherwise it waits for the connection, and the time-out
    // counts from now and drops it.
    heldJoin = server->SendWhenConnected(RequestCode::joinRoom, JsonSerializer::Serialize(join));
    // Real time keeps the wait the same length whatever the time scale is. The callback captures
    // this, which is why OnDestroyed cancels it.
    if (auto* scheduler = MainScheduler())
        waitingDisposable = scheduler->After(TIMEOUT, [this] { OnTimeOut(); }, engine::Clock::Real);
}

// The timer and the held request must go together: a timer left alone would later disconnect the
// player, and a request left alone could still join a room nobody waits for. It is also called
// with nothing pending, for instance twice in a row on a submit.
void MainMenuView::CancelJoin() {
    waitingDisposable.Cancel();
    heldJoin.Drop();
}

void MainMenuView::OnTimeOut() {
    CancelJoin();
    if (auto adverts = ContainerManager::Registered<AdvertisementManager>()) HideAdverts(*adverts);
    if (auto server = ContainerManager::Registered<ServerBase>()) {
        // The request may already have reached the server, and dropping the held one cannot take
        // it back, so the room is left and the link closed as well.
        server->LeaveRoom();
        server->Disconnect();
    }
    HideOverlay();
}

void MainMenuView::OnRoomJoined() { OnGameStart(); }

void MainMenuView::OnGameStart() {
    CancelJoin();
    // Both the RoomJoined signal and the userJoinedRoom message lead here. Once unsubscribed, the
    // later of the two cannot load the scene a second time.
    UnsubscribeServer();
    auto manager = ContainerManager::Registered<ApplicationManager>();
    // Single-player and private games load with the default overlay; only a public multiplayer
    // game gets the game scene's own.
    bool publicMultiplayer = manager && manager->IsMultiplayer && !manager->PrivateRoom;
    ScenesLoader::LoadScene(ApplicationScenes::Game, publicMultiplayer ? LoadingType::GameScene : LoadingType::Default, true);
}

// A refused join is over: nothing is left to time out (the time-out would leave the room and
// disconnect a player who is back in the menu).
void MainMenuView::RefuseJoin() {
    CancelJoin();
    if (auto adverts = ContainerManager::Registered<AdvertisementManager>()) HideAdverts(*adverts);
}

void MainMenuView::OnJoinRoomFailed(const std::string& error) {
    RefuseJoin();
    // No time-out hides the overlay any more.
    OnErrorGot(error);
}

void MainMenuView::UnsubscribeServer() {
    joinFailed.Disconnect();
    joined.Disconnect();
    messageGot.Disconnect();
}

// ---- server messages ----

void MainMenuView::OnMessageGot(const std::string& requestCode, const std::string& data) {
    // Codes travel as the names of the enum's values, so renaming a value changes what is matched
    // here. A code that none of the branches names is ignored.
    auto is = [&](RequestCode code) { return requestCode == Common::Serialization::EnumToString(code); };
    if (is(RequestCode::balanceRequest)) {
        EconomicsHelper::OnMessageGot(data);
    } else if (is(RequestCode::error)) {
        // An error counts as a refusal only while a join is pending or held. At other times it is
        // shown without touching the adverts.
        if (JoinPending() || heldJoin.Held()) RefuseJoin();
        OnErrorGot(data);
    } else if (is(RequestCode::userJoinedRoom)) {
        OnGameStart();
    } else if (is(RequestCode::roomsRequest)) {
        auto rooms = JsonSerializer::Deserialize<std::shared_ptr<Data::RoomsData>>(data);
        if (RoomsView* view = roomsView.Get()) view->Show(rooms);
    } else if (is(RequestCode::purchasesRequest)) {
        OnPurchasesGot(data);
    }
}

void MainMenuView::OnPurchasesGot(const std::string& data) {
    // An empty reply leaves the known purchases as they are, but the two skin panels below are
    // still told that it came.
    if (!data.empty()) {
        auto purchases = JsonSerializer::Deserialize<Common::Serialization::List<std::string>>(data);
        // Text that yields no list becomes an empty list, so Purchases is not set to null here.
        if (!purchases) purchases = Common::Serialization::MakeList<std::string>();
        if (auto manager = ContainerManager::Registered<ApplicationManager>()) manager->PlayerAccount()->Purchases = purchases;
        UpdateMenu();
    }
    // The reply also ends the wait of a skin bought in the store: listed, it goes in use.
    if (TilesOptionsView* tiles = tilesOptionsView.Get()) tiles->OnPurchasesReplied();
    if (TablesOptionsView* tables = tablesOptionsView.Get()) tables->OnPurchasesReplied();
}

void MainMenuView::OnErrorGot(const std::string& error) {
    HideOverlay();
    // The timer of an earlier error would otherwise blank this newer text too soon.
    errorShowing.Cancel();
    if (engine::Text* text = errorText.Get()) text->SetText(WithoutQuotes(error));
    if (auto* scheduler = MainScheduler())
        errorShowing = scheduler->After(
            ERROR_SHOW_TIME,
            [this] {
                if (engine::Text* text = errorText.Get()) text->SetText("");
            },
            engine::Clock::Real);
}

// ---- the support chat ----

bool MainMenuView::SignedIn() const {
    auto manager = ContainerManager::Registered<ApplicationManager>();
    return manager && manager->PlayerAccount()->Authenticated;
}

// Builds new data from the whole stored history at each call, so the chat gets a complete list
// both when it opens and when a message arrives.
std::shared_ptr<ChatViewData> MainMenuView::SupportChatData() {
    engine::Ptr<MainMenuView> self(this);
    auto data = std::make_shared<ChatViewData>([self](const std::string& userName, const std::string& message) {
        // The chat may hold this data longer than the menu lives, so the menu is looked up at the
        // time of sending.
        if (MainMenuView* menu = self.Get()) menu->SendChatMessage(userName, message);
    });
    for (const auto& stored : Application::SupportChat::RequestChatMessages()) {
        auto line = std::make_shared<Data::ChatMesaageData>();
        // A user id of "7" and the text "Hi" give "7: Hi"; a missing part is left blank, but the
        // colon stays.
        line->messageText = stored.userId.value_or("") + ": " + stored.messageText.value_or("");
        data->AddMessage(line);
    }
    return data;
}

void MainMenuView::OnSupportChatButtonClicked() {
    if (!SignedIn()) return;
    // The stored messages are shown without waiting for this update; later news reaches the open
    // chat through the MessageGot signal.
    Application::SupportChat::RequestChatUpdate();
    if (ChatView* chat = supportChat.Get()) chat->Show(SupportChatData());
}

void MainMenuView::SendChatMessage(const std::string&, const std::string& message) {
    // The user name from the chat is not used; only the text is passed on.
    Application::SupportChat::SendMessage(message);
}

void MainMenuView::OnMessageGot() {
    // Chat news that arrives while nobody is signed in is not shown.
    if (!SignedIn()) return;
    if (ChatView* chat = supportChat.Get()) chat->OnMessageGot(SupportChatData());
}

// ---- sign-out and deletion ----

void MainMenuView::OnLogoutButtonClicked() {
    if (!ContainerManager::Registered<ApplicationManager>()) return;
    SignOut(true);
}

void MainMenuView::OnDeleteButtonClicked() {
    auto manager = ContainerManager::Registered<ApplicationManager>();
    if (!manager) return;
    Data::User user;
    // The id has to be read before SignOut, which sets it to 0.
    user.id = manager->PlayerAccount()->PlayerId();
    if (auto server = ContainerManager::Registered<ServerBase>()) server->Send(RequestCode::deleteUser, JsonSerializer::Serialize(user));
    // False, because the deletion request takes the place of the logout message.
    SignOut(false);
}

// Needs a registered ApplicationManager, which is used untested below; both callers check for it
// first. The order matters: messages go out while the account still has its id and the link is
// open, and the container is emptied only after that.
void MainMenuView::SignOut(bool logoutUser) {
    auto manager = ContainerManager::Registered<ApplicationManager>();
    const auto& account = manager->PlayerAccount();
    SaverAndLoader::Save(AuthorizationState::IS_LOGGED_KEY, 0);
    // A keyring that fails does not stop the sign-out; the logged-in flag has already been stored
    // as 0.
    if (!platform::SecureStore::Current()->Delete(AuthorizationState::USER_PASSWORD_KEY))
        engine::Log::Warning("The remembered password could not be deleted: the keyring did not answer");
    SaverAndLoader::RemoveData(AuthorizationState::USER_NAME_KEY);
    account->Authenticated = false;
    account->SetCurrency(CurrencyCode::coins, 0);
    account->SetCurrency(CurrencyCode::RM, 0);
    auto server = ContainerManager::Registered<ServerBase>();
    // Must come before the id is reset and the link closed: player 42 is reported as "42", and
    // after the reset it would be "0".
    if (logoutUser && server) server->Send(RequestCode::logoutUser, std::to_string(account->PlayerId()));
    account->SetPlayerId(0);
    account->SetPlayerName("Guest");
    SaverAndLoader::RemoveData(ACTIVE_TABLE_KEY);
    SaverAndLoader::RemoveData(ACTIVE_TILE_KEY);
    EconomicsHelper::ResetCurrency();
    if (server) server->Disconnect();

    // Only the four screens and the link outlive a sign-out: the account's manager goes with the
    // rest, so no e-mail, purchases or token survive into the next start-up run.
    auto overlay = ContainerManager::Registered<SceneLoadingView>();
    auto connectionLost = ContainerManager::Registered<Application::ConnectionLostView>();
    auto updateChecker = ContainerManager::Registered<Application::UpdateCheckerView>();
    CancelJoin();
    // The server object outlives the sign-out, so its signals would otherwise still reach this
    // menu while the next scene loads.
    UnsubscribeServer();
    // The local shared pointers keep the chosen services alive while the container lets go of
    // them. One that was not registered is null and is not added back.
    ContainerManager::Clear();
    if (overlay) ContainerManager::Add<SceneLoadingView>(overlay);
    if (server) ContainerManager::Add<ServerBase>(server);
    if (connectionLost) ContainerManager::Add<Application::ConnectionLostView>(connectionLost);
    if (updateChecker) ContainerManager::Add<Application::UpdateCheckerView>(updateChecker);
    // Start-up runs again from the installer scene, with the server and the screens kept above
    // already in the container.
    ScenesLoader::LoadScene(ApplicationScenes::ApplicationInstaller, LoadingType::Default, true);
}

}  // namespace Tessary::UI
