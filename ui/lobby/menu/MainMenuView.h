#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/core/Signal.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "server/data/RoomData.h"
#include "server/link/HeldRequests.h"
#include "ui/lobby/rooms/RoomsView.h"
#include "ui/lobby/settings/MultiplayerSettingsView.h"
#include "ui/lobby/settings/SingleplayerSettingsView.h"
#include "ui/lobby/store/TablesOptionsView.h"
#include "ui/lobby/store/TilesOptionsView.h"

#include <memory>
#include <string>

namespace Tessary::UI {

class AuthorizationViewData;
class ChatView;
class ChatViewData;

// The controller of the main menu: opens the single-player and multiplayer set-up (multiplayer
// behind a sign-in), turns a prepared room into a "joinRoom" request, waits 35 s for the server's
// "userJoinedRoom" and then loads the game scene; shows the server's errors for 3 s; runs sign-out
// and account deletion; keeps the store's skin pagers in step with the server's purchases lists;
// starts the support chat. Its first update hides the loading overlay. Services are looked up at
// each use (sign-out clears the container while the scene runs); the timers run in real time
// (they go on while the game is paused). Holds the sign-in flow it opened; its subscriptions end
// with it. Lives on the main-menu scene; main thread only.
class MainMenuView : public engine::Component {
public:
    static constexpr double ERROR_SHOW_TIME = 3.0;
    static constexpr double TIMEOUT = 35.0;

    // Scene references.
    engine::Ptr<engine::Text> errorText;
    engine::Ptr<ChatView> supportChat;
    engine::Ptr<MultiplayerSettingsView> multiplayerSettingsView;
    engine::Ptr<SingleplayerSettingsView> singleplayerSettingsView;
    engine::Ptr<engine::Button> privateRooms;
    engine::Ptr<RoomsView> roomsView;
    engine::Ptr<TablesOptionsView> tablesOptionsView;
    engine::Ptr<TilesOptionsView> tilesOptionsView;

    // Scene buttons.
    void OnSingleplayerButtonClicked();
    void OnSingleBackClicked();
    void OnMultiplayerButtonClicked();
    void OnMultiPlayerBackClicked();
    void OnLogoutButtonClicked();
    void OnDeleteButtonClicked();
    // Opens the support chat with the stored conversation and asks for a fresh one (a signed-in
    // player only).
    void OnSupportChatButtonClicked();

    // Joins (or creates) `roomData`: the overlay, the banner for a room that is not private, the
    // request (waiting for the connection when it is down) and the 35 s time-out.
    void OnRoomSettingsSubmitted(const std::shared_ptr<::Server::Data::RoomData>& roomData, bool forceCreate);
    // A server's answers that reach the menu.
    void OnMessageGot(const std::string& requestCode, const std::string& data);
    // The support chat's conversation changed: the open panel shows it, a closed one lights its
    // unread mark (a signed-in player only).
    void OnMessageGot();

    // A join waits for its answer.
    bool JoinPending() const { return waitingDisposable.Active(); }
    // The sign-in panel's data while the gate is open (null before).
    const std::shared_ptr<AuthorizationViewData>& SignInData() const { return authorizationData; }

protected:
    void OnCreated() override;
    void OnStart() override;
    void OnDestroyed() override;

private:
    void UpdateMenu();
    // The support chat's send action: only the text goes to support.
    void SendChatMessage(const std::string& userName, const std::string& message);
    // A fresh chat of the stored support messages, each as "sender id: text".
    std::shared_ptr<ChatViewData> SupportChatData();
    bool SignedIn() const;
    void Join(const std::shared_ptr<::Server::Data::RoomData>& roomData, bool forceCreate);
    void OnRoomJoined();
    void OnJoinRoomFailed(const std::string& error);
    void RefuseJoin();
    void OnTimeOut();
    void OnGameStart();
    void OnErrorGot(const std::string& error);
    void OnPurchasesGot(const std::string& data);
    void OnSignedIn();
    void SignOut(bool logoutUser);
    void CancelJoin();
    void UnsubscribeServer();

    engine::Subscription waitingDisposable;
    engine::Subscription errorShowing;
    // The join request while it waits for the connection to open.
    Server::HeldRequests::Ticket heldJoin;
    std::shared_ptr<AuthorizationViewData> authorizationData;

    engine::ScopedConnection multiplayerSubmitted;
    engine::ScopedConnection singleplayerSubmitted;
    engine::ScopedConnection roomChoosen;
    engine::ScopedConnection joinFailed;
    engine::ScopedConnection joined;
    engine::ScopedConnection messageGot;
    engine::ScopedConnection signedIn;
    engine::ScopedConnection supportChatUpdated;
};

}  // namespace Tessary::UI
