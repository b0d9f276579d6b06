#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ptr.h"
#include "engine/core/Signal.h"
#include "engine/core/Subscription.h"
#include "engine/render/CanvasGroup.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "foundation/gui/BaseTargetViewer.h"
#include "gameplay/GameTypes.h"
#include "server/data/StartGameData.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class ActionTimeView;
class BetAmountView;

namespace Common::GUI {
class DropZone;
}

namespace Tessary::Gameplay {
class Prototype;
}

namespace Tessary::UI::Popups::WarningPopup {
class WarningPopupView;
}

namespace Tessary::UI {

class GameTypeOptionsView;
class PlayersOptionsView;
class SpecialRulesView;
class UserView;

// The waiting room of the game scene, between joining a room and the start of its game. It shows
// the room's players as cards in three drop zones (your team, the rival team, the players in the
// room) and the room's settings; the room manager seats the players by dragging the cards and
// edits the settings, and every change goes to the server as gamePrestartUpdate with the whole
// record. The others see the manager's settings arrive through UpdateSetup and cannot edit (a
// blocker covers the settings and the zones). Confirm raises Confirmed.
//
// The waiting-room handlers drive it: gamePrestart shows it with the room, gamePrestartUpdate
// calls UpdateSetup, roomManagement calls UpdateManager, gameStart hides it; the table's set-up
// button and a cancelled start re-open it with Show(nullptr). A seating is sent once per finished
// drag: a per-frame watch of the cards in the rival zone and in the room, which holds while a card
// is dragged and runs for the scene's whole life (also while the panel is hidden).
//
// Holds the room record from its first Show to the end of the scene (Hide keeps it); owns its
// subscriptions and the watch. The panel is objectToHide, below the always-active object of the
// view. Owned by its GameObject; main thread only.
class PrebattleView : public Common::GUI::BaseTargetViewer<std::shared_ptr<::Server::Data::StartGameData>> {
public:
    // The room as the manager confirmed it.
    engine::Signal<std::shared_ptr<::Server::Data::StartGameData>> Confirmed;

    // Scene references.
    engine::Ptr<Gameplay::Prototype> prototype;
    engine::Ptr<Popups::WarningPopup::WarningPopupView> warningPopupView;
    engine::Ptr<Common::GUI::DropZone> yourZone;
    engine::Ptr<Common::GUI::DropZone> revealZone;
    engine::Ptr<Common::GUI::DropZone> playerInRoom;
    std::vector<engine::Ptr<UserView>> userViewers;
    engine::Ptr<engine::GameObject> youTeamRoot;
    engine::Ptr<engine::GameObject> rivalTeamRoot;
    std::vector<engine::Ptr<engine::GameObject>> teamLables;
    engine::Ptr<engine::InputField> roomName;
    engine::Ptr<engine::Text> gamePassword;
    engine::Ptr<engine::Button> confirmButton;
    engine::Ptr<engine::GameObject> optionsFadeImage;
    engine::Ptr<engine::GameObject> inputBlocker;
    engine::Ptr<engine::CanvasGroup> blockedItems;
    engine::Ptr<GameTypeOptionsView> gameTypeOptionsView;
    engine::Ptr<PlayersOptionsView> playersAmountOptionsView;
    engine::Ptr<::BetAmountView> betAmountView;
    engine::Ptr<::ActionTimeView> actionTimeView;
    engine::Ptr<SpecialRulesView> specialRulesView;
    engine::Ptr<engine::Text> gameTypeButtonText;
    engine::Ptr<engine::Text> playersAmountButtonText;
    engine::Ptr<engine::Text> betAmountButtonText;
    engine::Ptr<engine::Text> actionTimeButtonText;
    engine::Ptr<engine::GameObject> prebattleViewTips;
    engine::Ptr<engine::Text> roomManagerText;

    // The player count at which the room plays in two teams.
    static constexpr int TEAM_PLAY_COUNT = 4;

    using BaseTargetViewer::Show;
    // Opens the waiting room for `target`; with none, re-opens the panel as it was. A record
    // without its room or rules is not applied (one error line).
    void Show(std::shared_ptr<::Server::Data::StartGameData> target) override;
    // Closes the panel and drops the subscriptions of Show; keeps the record.
    void Hide() override;
    // Applies the server's copy of the room after any change (the panel's visibility stays).
    void UpdateSetup(std::shared_ptr<::Server::Data::StartGameData> startGameData);
    // Stores a new manager and, while the panel is open, shows it again so the controls move.
    void UpdateManager(int newManagerId);

    // Scene buttons.
    void OnSpecialRulesButtonClicked();
    // Shows the tip panel in a private room's waiting phase, else hides it.
    void OnBackButtonClicked();
    // The close button: OnBackButtonClicked, then Hide.
    void OnCloseButtonClicked();
    // The manager's start button.
    void OnConfirmButtonClicked();
    // Puts the room's password on the clipboard.
    void OnCopyButtonClicked();
    // Asks the server for a new room password.
    void OnRegenClicked();
    // The room-name field ended editing.
    void OnRoomNameChanged();
    // The setting buttons: each opens its picker or editor over the shade.
    void OnGameTypeButtonClicked();
    void OnPlayersAmountButtonClicked();
    void OnBetAmountButtonClicked();
    void OnActionTimeButtonClicked();
    // The close buttons of the two pickers and of the rules editor.
    void OnOptionsCloseClicked();
    void OnSpecialRulesClosed();

    // One setting each; the pickers and editors call them through their events (forceUpdate
    // true: sent at once), Show and UpdateSetup directly (false).
    void OnGameTypeChanged(const std::string& gameType, bool forceUpdate);
    void OnGameTypeChanged(Gameplay::GameTypes gameType, bool forceUpdate);
    void OnPlayersAmountChanged(int playersAmount, bool forceUpdate);
    void OnBetAmountChanged(int betAmount, const std::string& betType, bool forceUpdate);
    void OnActionTimeChanged(int actionTime, bool forceUpdate);
    // The bet editor closed without a choice.
    void OnBetAmountClosed();

    // What the view holds, for its owners and tests.
    const std::shared_ptr<::Server::Data::StartGameData>& Data() const { return Target; }
    int PlayersAmount() const { return playersAmount; }
    int YourPlayersCount() const { return yourPlayersCount; }
    int RevealPlayersCount() const { return revealPlayersCount; }
    int BetAmount() const { return betAmount; }
    const std::map<int, int>& UsersCoinsTable() const { return usersCoinsTable; }
    engine::GameObject* UsersRoot() const { return usersRoot.Get(); }
    // Whether a card is being dragged now.
    bool DragRunning() const;

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    bool IsManager(int roomManager) const;
    bool IsManager() const;
    bool CanSend() const;
    void ShowManagerControls(int roomManager);
    void ShowPassword(const ::Server::Data::StartGameData& data);
    void ShowManagerName(const ::Server::Data::StartGameData& data);
    void ApplyRoomSettings(bool asReceived);
    void SubscribeControls();

    void ObserveSeating();
    void ResetPlayerViewHolders();
    void UpdateUsersCoins(const Common::Serialization::Array<std::shared_ptr<::Server::Data::Player>>& players);
    bool CheckPlayersCoins(int userId);
    void CheckSeatedPlayersCoins();
    void YourZoneOnSlotOccupied(int userId, int count);
    void RevealZoneOnSlotOccupied(int userId, int count);
    void PlayerInRoomOnSlotOccupied(int userId, int count);
    void SetDropZoneLimitation();
    void TrySetConfirmLimitation();
    bool ConfirmAllowed() const;
    void OnSpecialRulesUpdated();
    void SendUpdate();
    void SendDefaults();
    void HideOptionsFade();

    // The shown cards whose parent is `root`, in sibling order.
    std::vector<UserView*> CardsUnder(const engine::Ptr<engine::GameObject>& root) const;
    int CardIndex(const UserView* card) const;
    std::shared_ptr<::Server::Data::Player> PlayerAt(int index) const;
    std::shared_ptr<::Server::Data::Player> FirstPlayerWithId(int userId) const;

    engine::Ptr<engine::GameObject> usersRoot;
    int playersAmount = 0;
    int yourPlayersCount = 0;
    int revealPlayersCount = 0;
    int betAmount = 100;
    std::map<int, int> usersCoinsTable;

    // The rules object the editor was opened on, copied into the record when it closes.
    std::shared_ptr<::Server::Data::SpecialRules> editedRules;
    engine::Subscription seatingWatch;
    std::optional<std::pair<int, int>> lastSeating;
    engine::ScopedConnection rulesUpdated;
    engine::ScopedConnection roomNameEdited;
    std::vector<engine::ScopedConnection> controls;
};

}  // namespace Tessary::UI
