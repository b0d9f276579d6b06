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
#include "gameplay/IPlayerActions.h"
#include "gameplay/TableViews.h"
#include "server/data/GameSide.h"
#include "server/link/EnvelopeData.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class AudioSource;
class Image;
}  // namespace engine

namespace Common::Chat {
class VoiceMessage;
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
class Prototype : public engine::Component, public IGameplayContext, public IPlayerActions {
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
    engine::Ptr<engine::AudioSource> voiceChatSource;
    engine::Ptr<engine::GameObject> recordingIndicator;
    engine::Ptr<UI::ChatNotificator> chatNotificator;

    Prototype();
    ~Prototype() override;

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
    // Leave the room, then the main menu.
    void OnMainMenuButtonClicked() { Quit(); }
    void OnQuitButtonClicked() { Quit(); }
    // The room manager closes the room.
    void SendTerminateRoom();
    // A player leaves a private room.
    void SendLeaveRoom();
    // Agrees to a cancellation.
    void SendCancelGame();

    // The boneyard and the turn's buttons.
    // Opens the boneyard panel by hand: on the local player's own turn, with tiles on the table,
    // and in TELEPHONE only without a playable tile (DOMINO101 lets the player draw anyway).
    void OnDominoStackButtonClicked();
    // Draws one tile: rebuy with empty data.
    void OnRebuyButtonClcked();
    // Nothing: the server passes for the player.
    void OnPassButtonClicked() {}
    void OnNewGameClicked() {}

    // Gifts.
    // A seat's gift button (by its index in the seat order): the gift goes to that seat's
    // player; a seat without a player opens nothing (a warning).
    void OnGiftClicked(int viewerIndex);
    // The gift panel's send request: false, and nothing sent, when the coins do not cover the
    // price; otherwise sendGift goes out to the chosen seat's player (nothing when that player is
    // no longer seated) and the answer is true.
    bool OnGiftButtonClcked(int priceAmount, const std::string& type);
    // Who the next gift goes to (0: nobody chosen).
    int GiftReceiverId() const { return giftReceiverId; }

    // IPlayerActions: the boneyard panel's close button and the voice button.
    // True unless it is the local player's turn with exposed tiles of which the hand holds none.
    bool CanCloseBoneyard() override;
    void CreateVoiceMessage() override;
    void StopRecordingVoiceMessage() override;
    // Sends the recorded bytes as a chatMessage (nothing when none are kept), then lets the
    // recorder go and hides the recording indicator.
    void SendVoiceMessage() override;
    void DeleteVoiceMessage() override;
    // The recorded bytes waiting to be sent; none before a recording stops or after a send.
    const std::optional<std::vector<std::uint8_t>>& VoiceMessageData() const { return voiceMessageData; }

    // Chat and the options panel.
    // Opens the table's chat (its model made on first use).
    void OnChatButtonClicked();
    // Opens the options panel, in the manager's layout for the manager of a private room.
    void OnNavigationButtonClicked();
    // The table's chat view, made at scene start.
    engine::Ptr<UI::PublicChatView> ChatView() const { return chatView; }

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
    void SettleResults() override;

    // Seconds after a Reset at which the seat views by id are let go.
    static constexpr double USER_VIEWERS_RESET_SECONDS = 0.9;

protected:
    // Scene start.
    void OnCreated() override;
    // Scene end.
    void OnDestroyed() override;

private:
    void OpenRoomDialog(const engine::Ptr<UI::RoomManagmentView>& dialog);
    // Whether the active player's turn is the local seat's and its hand holds an exposed tile.
    bool HandCanPlay() const;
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
    std::unique_ptr<Common::Chat::VoiceMessage> voiceMessage;
    std::optional<std::vector<std::uint8_t>> voiceMessageData;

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
