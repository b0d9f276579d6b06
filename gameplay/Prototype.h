#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ptr.h"
#include "engine/core/Signal.h"
#include "foundation/database/ITable.h"
#include "foundation/database/records/TileRecord.h"
#include "gameplay/GameState.h"
#include "gameplay/HandlerTable.h"
#include "gameplay/IGameplayContext.h"
#include "gameplay/TableViews.h"
#include "server/data/GameSide.h"
#include "server/link/EnvelopeData.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Image;
}

namespace Tessary::Server {
class ServerBase;
}

namespace Server::Data {
class RoomManagmentData;
}

namespace Tessary::Gameplay {

// The controller of the game scene: it mirrors the table the server runs. It keeps the round
// model (players, the two lines of play, the seat views by user id, the teams), owns one handler
// per server action and feeds each received message to the handler of its action, and holds the
// scene's views for the handlers. The table's views read its statics. Lives exactly as long as
// the Game scene (one component of it); main thread only.
class Prototype : public engine::Component, public IGameplayContext {
public:

    // Statics shared with the table's views.
    // The live controller.
    static engine::Ptr<Prototype>& prototype();
    // The room's game type ("DOMINO101" or "TELEPHONE").
    static std::string& GameType();
    // Tiles put aside in this round.
    static int& ClosedAmount();
    // Unplayable hand tiles are greyed (true when the process starts).
    static bool& IsHightlightingEnabled();
    // The faces of the tile skin chosen at scene start.
    static std::shared_ptr<Vantel::KilnDatabase::Tables::ITable<Data::Records::TileRecord>>& TargetTiles();
    static Tessary::Gameplay::GameState& GameState();
    // The waiting room's players.
    static PlayerList& PrestartUsers();
    // The tiles the server lets the active player play, each with its side.
    static TileList& ExposedValues();

    // Scene references, set when the scene is built.
    engine::Prefab tableTemplete;
    std::vector<engine::Ptr<UI::UserView>> usersView;
    engine::Ptr<engine::GameObject> tableRoot;
    engine::Ptr<UI::RoundOverView> roundOverView;
    engine::Ptr<UI::TeamRoundConfirmationView> teamRoundConfirmationView;
    engine::Ptr<UI::GameOverView> gameOverView;
    engine::Ptr<engine::GameObject> passButton;
    engine::Ptr<UI::DominosStackView> dominosStack;
    engine::Ptr<UI::PrebattleView> prebattleView;
    engine::Ptr<UI::RoundConfirmationView> roundConfirmationView;
    engine::Ptr<UI::RoomManagmentView> managerAssignView;
    engine::Ptr<UI::RoomManagmentView> removePlayerView;
    engine::Ptr<UI::GiftTableView> giftTableView;
    engine::Ptr<UI::NavigateButtonsView> navigateButtonsView;
    engine::Prefab giftTweenTemplate;
    engine::Ptr<engine::GameObject> gameplayMainRect;
    engine::Ptr<engine::GameObject> parent;
    engine::Ptr<engine::GameObject> statsView;
    engine::Ptr<engine::GameObject> prebetableButton;
    std::vector<engine::Ptr<engine::GameObject>> voiceChatButtons;
    std::vector<engine::Ptr<engine::GameObject>> giftButtons;
    engine::Ptr<engine::GameObject> deckChatButtonButton;
    engine::Ptr<UI::StockView> stockView;
    engine::Ptr<UI::WarningPopupView> warningPopupView;
    engine::Ptr<UI::CancelPopupView> cancelPopupView;
    engine::Ptr<engine::Image> tableSkin;
    engine::Ptr<engine::GameObject> recordingIndicator;
    engine::Ptr<UI::ChatNotificator> chatNotificator;

    // The handler table (tests look into it).
    HandlerTable& ServerEventsHandler() { return serverEventsHandler; }

    // The listener of ServerBase::MessageGot: hands the data to the action's handler.
    void OnMessageGot(const std::string& action, const Server::EnvelopeData& data);
    // The listener of UIEvents::TileClicked: a touched hand tile or ghost.
    void OnTileClicked(std::shared_ptr<::Server::Data::Tile> tile, GameSide gameSide);
    // The listener of the engine's focus changes.
    void OnApplicationFocus(bool hasFocus);

    // The waiting room's buttons and the room manager's dialogs.
    // Re-opens the waiting-room panel as it was.
    void OnSetupButtonClicked();
    // Takes part in the game about to start: accept, the loading overlay, the request hides.
    void OnConfirmButtonClicked();
    // Room manager only: the dialog that hands the room over to another player.
    void OnManagerAssignButtonClicked();
    // Room manager only: the dialog that removes players from the room.
    void OnRemovePlayerButtonClicked();
    // A manager's dialog was confirmed: sent as roomManagement.
    void OnRoomChanged(std::shared_ptr<::Server::Data::RoomManagmentData> roomManagmentData);

    // Chat, gifts and the options panel.
    // Opens the table's chat (its model made on first use).
    void OnChatButtonClicked();
    // A seat's gift button (by its index in the seat order): the gift panel for that player.
    void OnGiftClicked(int viewerIndex);
    // The gift panel's send request: false (nothing sent) when the coins do not cover the price,
    // else sendGift goes out and the panel closes.
    bool OnGiftButtonClcked(int priceAmount, const std::string& type);
    // Opens the options panel, in the manager's layout for the manager of a private room.
    void OnNavigationButtonClicked();
    // Leave the room and go to the main menu.
    void OnMainMenuButtonClicked() { Quit(); }
    void OnQuitButtonClicked() { Quit(); }
    // The room manager closes the room.
    void SendTerminateRoom();
    // A player leaves a private room.
    void SendLeaveRoom();
    // Agrees to a cancellation.
    void SendCancelGame();
    // The table's chat view, made at scene start.
    engine::Ptr<UI::PublicChatView> ChatView() const { return chatView; }
    // Who the next gift goes to.
    int GiftReceiverId() const { return giftReceiverId; }

    // IGameplayContext.
    int UserId() const override { return userId; }
    void SetUserId(int value) override { userId = value; }
    int RoomManagerId() const override { return roomManagerId; }
    void SetRoomManagerId(int value) override { roomManagerId = value; }
    int Round() const override { return round; }
    void SetRound(int value) override { round = value; }
    int Bet() const override { return bet; }
    void SetBet(int value) override { bet = value; }
    int ActionTime() const override { return actionTime; }
    void SetActionTime(int value) override { actionTime = value; }
    float ActionTimeLeft() const override { return actionTimeLeft; }
    void SetActionTimeLeft(float value) override { actionTimeLeft = value; }
    bool IsBlocked() const override { return isBlocked; }
    void SetIsBlocked(bool value) override { isBlocked = value; }
    bool IsSpectator() const override { return isSpectator; }
    void SetIsSpectator(bool value) override { isSpectator = value; }
    std::shared_ptr<::Server::Data::Player> ActiveUser() const override { return activeUser; }
    void SetActiveUser(std::shared_ptr<::Server::Data::Player> value) override { activeUser = std::move(value); }
    const std::function<void()>& GameProgressAction() const override { return gameProgressAction; }
    void SetGameProgressAction(std::function<void()> value) override { gameProgressAction = std::move(value); }
    const std::optional<engine::TaskHandle>& GameProgressDisposable() const override { return gameProgressDisposable; }
    void SetGameProgressDisposable(std::optional<engine::TaskHandle> value) override {
        gameProgressDisposable = std::move(value);
    }
    engine::Ptr<UI::UserView> ActiveViewer() const override { return activeViewer; }
    void SetActiveViewer(engine::Ptr<UI::UserView> value) override { activeViewer = value; }
    engine::Ptr<UI::TableView> TableView() const override { return tableView; }
    void SetTableView(engine::Ptr<UI::TableView> value) override { tableView = value; }
    std::shared_ptr<UI::ChatViewData> ChatViewData() const override { return chatViewData; }
    void SetChatViewData(std::shared_ptr<UI::ChatViewData> value) override { chatViewData = std::move(value); }
    PlayerList Users() const override { return users; }
    void SetUsers(PlayerList value) override { users = std::move(value); }
    TileList TableHorizontalTiles() const override { return tableHorizontalTiles; }
    void SetTableHorizontalTiles(TileList value) override { tableHorizontalTiles = std::move(value); }
    TileList TableVerticalTiles() const override { return tableVerticalTiles; }
    void SetTableVerticalTiles(TileList value) override { tableVerticalTiles = std::move(value); }
    std::vector<engine::Ptr<UI::UserView>> UsersView() const override { return usersView; }
    void SetUsersView(const std::vector<engine::Ptr<UI::UserView>>& value) override;
    std::vector<std::shared_ptr<::Server::Data::Tile>> GameTiles() const override;
    UserViewers GetUserViewers() const override { return userViewers; }
    void SetUserViewers(UserViewers value) override { userViewers = std::move(value); }
    UserTeams UserTeam() const override { return userTeam; }
    void SetUserTeam(UserTeams value) override { userTeam = std::move(value); }

    void Reset() override;
    void ResetTable() override;
    void HideNavigationUI() override;
    void Quit() override;
    void ProgressMainStep(std::shared_ptr<::Server::Data::StepData> stepData) override;
    void ProgressAdditionalStep(std::shared_ptr<::Server::Data::Player> player) override;
    void SendChatMessage(const std::string& userName, const std::string& message) override;
    void Subscribe() override;
    void Unsubscribe() override;
    void DisposeHandler(Server::RequestCode requestCode) override;

    // Seconds after a Reset at which the seat views by id are let go.
    static constexpr double USER_VIEWERS_RESET_SECONDS = 0.9;

protected:
    // Scene start.
    void OnCreated() override;
    // Scene end.
    void OnDestroyed() override;

private:
    void OpenRoomDialog(const engine::Ptr<UI::RoomManagmentView>& dialog);
    void CreateChat();
    void ShowSceneButtons();
    void ChooseSkins();
    void BuildHandlers();
    void AskForGameProgress();
    void DisposeGameProgressTimer();
    void OnServerError();

    PlayerList users;
    PlayerList spectators;
    TileList tableVerticalTiles;
    TileList tableHorizontalTiles;
    UserViewers userViewers;
    HandlerTable serverEventsHandler;
    UserTeams userTeam;
    int giftReceiverId = 0;
    engine::Ptr<UI::PublicChatView> chatView;

    int userId = 0;
    int roomManagerId = 0;
    int round = 0;
    int bet = 0;
    int actionTime = 0;
    float actionTimeLeft = 0;
    bool isBlocked = false;
    bool isSpectator = false;
    std::shared_ptr<::Server::Data::Player> activeUser;
    std::function<void()> gameProgressAction;
    std::optional<engine::TaskHandle> gameProgressDisposable;
    engine::Ptr<UI::UserView> activeViewer;
    engine::Ptr<UI::TableView> tableView;
    std::shared_ptr<UI::ChatViewData> chatViewData;

    std::weak_ptr<Server::ServerBase> listenedServer;
    engine::ScopedConnection focusConnection;
};

}  // namespace Tessary::Gameplay
