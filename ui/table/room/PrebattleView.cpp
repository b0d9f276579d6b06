/*
 * Runs the waiting room's settings panel: it displays a StartGameData record, lets the room
 * manager edit it and sends the result to the server. Show and UpdateSetup take in a record; the
 * setting handlers write a value to its label and to Target, and send when their force flag is
 * set. Seating follows the parent each card hangs under, which a per-frame watch compares with the
 * last count. SendUpdate copies those seats into Target before sending. Cards and players are
 * matched by index, so userViewers[i] shows players[i].
 */
#include "ui/table/room/PrebattleView.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Clipboard.h"
#include "foundation/container/ContainerManager.h"
#include "foundation/serialization/JsonSerializer.h"
#include "gameplay/Prototype.h"
#include "server/account/ApplicationManager.h"
#include "server/data/Player.h"
#include "server/data/RoomData.h"
#include "server/data/SpecialRules.h"
#include "server/data/User.h"
#include "server/link/ServerBase.h"
#include "ui/lobby/LobbyTexts.h"
#include "ui/lobby/options/GameTypeOptionsView.h"
#include "ui/lobby/options/PlayersOptionsView.h"
#include "ui/table/UserView.h"
#include "ui/table/popups/WarningPopupView.h"
#include "ui/table/room/ActionTimeView.h"
#include "ui/table/room/BetAmountView.h"
#include "ui/table/room/RoomRecords.h"
#include "ui/table/room/SpecialRulesView.h"
#include "ui/table/seating/Draggable.h"
#include "ui/table/seating/DropZone.h"

namespace Tessary::UI {
namespace {

using Container::ContainerManager;
using ::Server::Data::Player;
using PlayerPtr = std::shared_ptr<Player>;

// Removes each upper-case occurrence; other spellings stay, since the search is case-sensitive.
std::string WithoutDomino(std::string text) {
    static const std::string word = "DOMINO";
    for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at)) text.erase(at, word.size());
    return text;
}

void SetText(const engine::Ptr<engine::Text>& text, const std::string& value) {
    if (auto* t = text.Get()) t->SetText(value);
}

void SetActive(const engine::Ptr<engine::GameObject>& object, bool active) {
    if (auto* o = object.Get()) o->SetActive(active);
}

// Decides whether the tips come back when the panel goes; with no ApplicationManager registered
// the answer is no.
bool InPrivateWaitingRoom() {
    auto manager = ContainerManager::Registered<Application::ApplicationManager>();
    return Gameplay::Prototype::GameState() == Gameplay::GameState::PreGame && manager && manager->PrivateRoom;
}

Common::GUI::Draggable* DragOf(const UserView* card) {
    return card ? card->GetGameObject().GetComponent<Common::GUI::Draggable>() : nullptr;
}

}  // namespace

// ---- life ----

void PrebattleView::OnCreated() {
    BaseTargetViewer::OnCreated();
    // The first card's parent at creation is taken as the room's container, to which
    // ResetPlayerViewHolders later returns unseated cards. The cards must therefore still hang
    // there now.
    if (!userViewers.empty())
        if (UserView* first = userViewers.front().Get()) usersRoot = engine::Ptr<engine::GameObject>(first->GetGameObject().Parent());
    usersCoinsTable.clear();
    // The callback holds a plain pointer to this view and runs on every frame, also while the
    // panel is hidden, so OnDestroyed has to cancel it.
    if (auto* engine = engine::Engine::Current()) seatingWatch = engine->GetScheduler().EveryFrame([this] { ObserveSeating(); });
}

void PrebattleView::OnEnabled() {
    if (engine::InputField* field = roomName.Get()) roomNameEdited = field->OnEndEdit.Add([this](const std::string&) { OnRoomNameChanged(); });
}

void PrebattleView::OnDisabled() {
    roomNameEdited.Disconnect();
    // Clears the whole signal, so listeners added to this field elsewhere go too.
    if (engine::InputField* field = roomName.Get()) field->OnEndEdit.RemoveAll();
}

void PrebattleView::OnDestroyed() {
    seatingWatch.Cancel();
    controls.clear();
    rulesUpdated.Disconnect();
    BaseTargetViewer::OnDestroyed();
}

// ---- who may edit ----

bool PrebattleView::IsManager(int roomManager) const {
    // Without a registered manager or an account the answer is false, so the panel falls back to
    // the guest's view.
    auto manager = ContainerManager::Registered<Application::ApplicationManager>();
    return manager && manager->PlayerAccount() && manager->PlayerAccount()->PlayerId() == roomManager;
}

bool PrebattleView::IsManager() const { return Target && IsManager(Target->roomManager); }

// True implies that Target is set, and callers rely on this when they use Target right after the
// check.
bool PrebattleView::CanSend() const { return IsManager() && ContainerManager::Contains<Server::ServerBase>(); }

// ---- show, hide, updates ----

void PrebattleView::Show(std::shared_ptr<::Server::Data::StartGameData> target) {
    // An incomplete record is dropped before anything changes on the panel. A null one passes, as
    // a request to reopen.
    if (target && !IsComplete(target.get(), "gamePrestart")) return;
    SetActive(prebattleViewTips, false);
    if (!target) {
        // Without a record the panel just becomes visible again with what it last showed.
        SetActive(objectToHide, true);
        return;
    }
    ClearSecrets(*target);
    BaseTargetViewer::Show(target);
    ShowManagerName(*target);
    // The old connection is dropped first, so showing the panel again does not send twice for one
    // change of the rules.
    rulesUpdated.Disconnect();
    if (SpecialRulesView* rules = specialRulesView.Get()) rulesUpdated = rules->Updated.Add(this, &PrebattleView::OnSpecialRulesUpdated);

    // The type is kept without "DOMINO" ("DOMINO101" is stored as "101").
    OnGameTypeChanged(WithoutDomino(target->room->gameType.value_or("")), false);
    // The handlers get false for the force flag because these values come from the record; sending
    // them back would answer an incoming record with another update.
    OnActionTimeChanged(target->room->actionTime, false);
    OnPlayersAmountChanged(target->room->usersAmount, false);
    OnBetAmountChanged(target->room->bet, "coins", false);
    if (SpecialRulesView* rules = specialRulesView.Get()) rules->UpdateButtonInfo(target->specialRules);

    if (engine::InputField* field = roomName.Get()) field->SetText(target->room->name.value_or(""));
    ShowPassword(*target);
    SubscribeControls();
    if (SpecialRulesView* rules = specialRulesView.Get()) rules->UpdateButtonInfo(target->specialRules);
    ShowManagerControls(target->roomManager);
    UpdateUsersCoins(target->players);
}

void PrebattleView::ShowManagerName(const ::Server::Data::StartGameData& data) {
    if (!data.players) return;
    for (const PlayerPtr& player : *data.players) {
        // Entries without a user are skipped. If nobody has the manager's id, the text keeps its
        // last value.
        if (!player || !player->user || player->user->id != data.roomManager) continue;
        SetText(roomManagerText, engine::Format(Translate("ID_PREBATTLE_TIP2"), player->user->userName.value_or("")));
        return;
    }
}

void PrebattleView::ShowPassword(const ::Server::Data::StartGameData& data) {
    const auto& password = data.room->password;
    // A record without a password leaves the last shown one in place.
    if (password && !password->empty()) SetText(gamePassword, *password);
}

void PrebattleView::ShowManagerControls(int roomManager) {
    bool manager = IsManager(roomManager);
    // A guest gets the blocker and sees the items dimmed to 0.8, without the confirm button. This
    // is set again with each record, since the manager can change.
    SetActive(inputBlocker, !manager);
    if (engine::CanvasGroup* group = blockedItems.Get()) group->alpha = manager ? 1.0f : 0.8f;
    if (engine::Button* button = confirmButton.Get()) button->GetGameObject().SetActive(manager);
}

void PrebattleView::SubscribeControls() {
    // Held once, however often the panel is shown again.
    controls.clear();
    // OnGameTypeChanged has two overloads; the lambda's parameter types pick the one that takes
    // the enum.
    if (auto* picker = gameTypeOptionsView.Get())
        controls.emplace_back(picker->OnGameTypeSelected.Add(
            [this](Gameplay::GameTypes type, bool force) { OnGameTypeChanged(type, force); }));
    if (auto* picker = playersAmountOptionsView.Get())
        controls.emplace_back(picker->OnPlayersAmountSelected.Add(this, &PrebattleView::OnPlayersAmountChanged));
    if (auto* bet = betAmountView.Get()) {
        controls.emplace_back(bet->OnBetAmountChanged.Add(
            [this](int amount, const std::string& type, bool force) { OnBetAmountChanged(amount, type, force); }));
        controls.emplace_back(bet->Closed.Add(this, &PrebattleView::OnBetAmountClosed));
    }
    if (auto* time = actionTimeView.Get())
        controls.emplace_back(time->OnActionTimeChanged.Add(this, &PrebattleView::OnActionTimeChanged));
    if (auto* zone = yourZone.Get()) controls.emplace_back(zone->SlotPlayerCountChanged.Add(this, &PrebattleView::YourZoneOnSlotOccupied));
    if (auto* zone = revealZone.Get())
        controls.emplace_back(zone->SlotPlayerCountChanged.Add(this, &PrebattleView::RevealZoneOnSlotOccupied));
    if (auto* zone = playerInRoom.Get())
        controls.emplace_back(zone->SlotPlayerCountChanged.Add(this, &PrebattleView::PlayerInRoomOnSlotOccupied));
}

void PrebattleView::Hide() {
    // The tips return only in a private room whose game has not started.
    SetActive(prebattleViewTips, InPrivateWaitingRoom());
    // The pickers and zones are disconnected while hidden. Target stays set, so the seating watch
    // keeps working on it.
    controls.clear();
    yourPlayersCount = 0;
    revealPlayersCount = 0;
    // A placeholder until the next Show takes the bet from the record.
    betAmount = 100;
    SetActive(objectToHide, false);
}

void PrebattleView::UpdateSetup(std::shared_ptr<::Server::Data::StartGameData> startGameData) {
    // An incomplete update is ignored as a whole, and the previous Target stays in use.
    if (!IsComplete(startGameData.get(), "gamePrestartUpdate")) return;
    Gameplay::Prototype::IsHightlightingEnabled() = startGameData->specialRules->highlighting;
    ShowPassword(*startGameData);
    ShowManagerControls(startGameData->roomManager);
    ClearSecrets(*startGameData);
    // Has to come before the calls below: the cards, the coins and the manager test all read the
    // new record through Target.
    Target = startGameData;
    ResetPlayerViewHolders();
    UpdateUsersCoins(Target->players);
    // The manager's own controls already show its settings.
    if (IsManager()) return;
    if (engine::InputField* field = roomName.Get()) field->SetText(Target->room->name.value_or(""));
    TrySetConfirmLimitation();
    OnGameTypeChanged(Target->room->gameType.value_or(""), false);
    OnActionTimeChanged(Target->room->actionTime, false);
    OnPlayersAmountChanged(Target->room->usersAmount, false);
    OnBetAmountChanged(Target->room->bet, "coins", false);
    if (SpecialRulesView* rules = specialRulesView.Get()) rules->UpdateButtonInfo(Target->specialRules);
}

void PrebattleView::UpdateManager(int newManagerId) {
    if (!Target) return;
    Target->roomManager = newManagerId;
    // A visible panel is shown again so that its controls fit the new manager. A hidden one just
    // keeps the id for later.
    if (engine::GameObject* panel = objectToHide.Get(); panel && panel->ActiveSelf()) Show(Target);
}

// ---- the cards ----

std::vector<UserView*> PrebattleView::CardsUnder(const engine::Ptr<engine::GameObject>& root) const {
    std::vector<UserView*> cards;
    engine::GameObject* parent = root.Get();
    if (!parent) return cards;
    // By the cards' own flags: the watch also counts while the panel is hidden.
    for (engine::GameObject* child : parent->Children()) {
        if (!child->ActiveSelf()) continue;
        // Children that are not player cards are passed over, so the result can be shorter than
        // the child list.
        if (auto* card = child->GetComponent<UserView>()) cards.push_back(card);
    }
    return cards;
}

// The index found here also selects the card's player. An unknown card gives -1, which PlayerAt
// turns into null.
int PrebattleView::CardIndex(const UserView* card) const {
    for (std::size_t i = 0; i < userViewers.size(); ++i)
        if (userViewers[i].Get() == card) return static_cast<int>(i);
    return -1;
}

PlayerPtr PrebattleView::PlayerAt(int index) const {
    if (!Target || !Target->players || index < 0 || index >= static_cast<int>(Target->players->size())) return nullptr;
    return (*Target->players)[index];
}

PlayerPtr PrebattleView::FirstPlayerWithId(int userId) const {
    if (!Target || !Target->players) return nullptr;
    // If an id is listed twice the first entry wins, so repeated lookups reach the same player
    // object.
    for (const PlayerPtr& player : *Target->players)
        if (player && player->user && player->user->id == userId) return player;
    return nullptr;
}

bool PrebattleView::DragRunning() const {
    for (const auto& card : userViewers)
        if (auto* drag = DragOf(card.Get()); drag && drag->IsDragging()) return true;
    return false;
}

void PrebattleView::ResetPlayerViewHolders() {
    // Without a player list the cards stay as they are; an empty list hides them.
    if (!Target || !Target->players) return;
    int count = static_cast<int>(Target->players->size());
    for (int i = 0; i < static_cast<int>(userViewers.size()); ++i) {
        UserView* card = userViewers[i].Get();
        if (!card) continue;
        PlayerPtr player = PlayerAt(i);
        // A record can arrive in the middle of a drag, so the dragged card needs its own decision
        // before it is moved or hidden.
        if (auto* drag = DragOf(card); drag && drag->IsDragging()) {
            // The drag goes on while its player keeps the card; otherwise it ends here.
            if (player && player->user && player->user->id == card->UserId()) continue;
            drag->CancelDrag();
        }
        // Cards beyond the player list have nobody to show: with 3 players, the cards from index 3
        // on are hidden.
        if (i >= count) {
            card->Hide();
            continue;
        }
        int team = player ? player->team : -1;
        // Team 0 goes under youTeamRoot and team 1 under rivalTeamRoot. Any other value, including
        // the -1 of a missing player, returns the card to the room.
        const engine::Ptr<engine::GameObject>& root = team == 0 ? youTeamRoot : team == 1 ? rivalTeamRoot : usersRoot;
        if (engine::GameObject* parent = root.Get(); parent && card->GetGameObject().Parent() != parent)
            card->GetGameObject().SetParent(parent);
        card->Show(player);
    }
    // Both counts start over; the zone handlers read them afresh at the next change.
    yourPlayersCount = 0;
    revealPlayersCount = 0;
}

void PrebattleView::UpdateUsersCoins(const Common::Serialization::Array<PlayerPtr>& players) {
    if (!players) return;
    // A new list is built, so adding to or removing from the record's own list later does not
    // alter it.
    Gameplay::Prototype::PrestartUsers() = std::make_shared<Gameplay::PlayerList::element_type>(players->begin(), players->end());
    // Emptied first, so the coins of a player who left no longer hold back the confirm button.
    usersCoinsTable.clear();
    for (const PlayerPtr& player : *players)
        if (player && player->user) usersCoinsTable[player->user->id] = player->user->coins;
}

// ---- the watch of the seating ----

void PrebattleView::ObserveSeating() {
    // A drag in progress is no seating yet: its end is.
    if (DragRunning()) return;
    // Two counts are enough to notice a single move: from the room to your team changes the
    // second, and between the teams changes the first. With two cards in the room, seating one on
    // your side turns (0, 2) into (0, 1).
    std::pair<int, int> seating{static_cast<int>(CardsUnder(rivalTeamRoot).size()),
                                static_cast<int>(CardsUnder(playerInRoom ? engine::Ptr<engine::GameObject>(&playerInRoom->GetGameObject())
                                                                         : engine::Ptr<engine::GameObject>())
                                                     .size())};
    // While lastSeating is empty, the first count is treated as a change and goes on to
    // SendUpdate.
    if (lastSeating && *lastSeating == seating) return;
    // Stored before the update goes out, so an unchanged seating is not handled again on the next
    // frame.
    lastSeating = seating;
    TrySetConfirmLimitation();
    SendUpdate();
}

// ---- zones and limits ----

void PrebattleView::YourZoneOnSlotOccupied(int userId, int count) {
    yourPlayersCount = count;
    // The event carries the new count of its own zone only, so the other zone is asked. Both must
    // be current before the limits are worked out.
    revealPlayersCount = revealZone ? revealZone->PlayerCount() : 0;
    SetDropZoneLimitation();
    CheckPlayersCoins(userId);
    TrySetConfirmLimitation();
}

void PrebattleView::RevealZoneOnSlotOccupied(int userId, int count) {
    revealPlayersCount = count;
    yourPlayersCount = yourZone ? yourZone->PlayerCount() : 0;
    SetDropZoneLimitation();
    CheckPlayersCoins(userId);
    TrySetConfirmLimitation();
}

// Neither argument is needed: a change in the room says nothing direct about the team zones, so
// both are counted again.
void PrebattleView::PlayerInRoomOnSlotOccupied(int, int) {
    yourPlayersCount = yourZone ? yourZone->PlayerCount() : 0;
    revealPlayersCount = revealZone ? revealZone->PlayerCount() : 0;
    SetDropZoneLimitation();
}

void PrebattleView::SetDropZoneLimitation() {
    // With 4 places and 2 + 2 players seated nothing is left, and both limits become 0. With 2 + 1
    // one place is free, and each zone gets its own maximum back.
    bool full = playersAmount - yourPlayersCount - revealPlayersCount <= 0;
    for (auto* zone : {yourZone.Get(), revealZone.Get()})
        if (zone) zone->SetCurrentLimit(full ? 0 : zone->MaxLimit());
}

bool PrebattleView::ConfirmAllowed() const {
    if (betAmount <= 0) return false;
    // Cards of both teams count together, so 4 places are filled by 2 + 2 as well as by 3 + 1.
    int seated = static_cast<int>(CardsUnder(youTeamRoot).size() + CardsUnder(rivalTeamRoot).size());
    if (seated < playersAmount) return false;
    // Covers each listed player, seated or not: one with 80 coins blocks a bet of 100.
    for (const auto& [userId, coins] : usersCoinsTable)
        if (coins < betAmount) return false;
    return true;
}

void PrebattleView::TrySetConfirmLimitation() {
    if (engine::Button* button = confirmButton.Get()) button->interactable = ConfirmAllowed();
}

// True means that the player cannot pay: 80 coins against a bet of 100 leaves -20. An id missing
// from the table gives false.
bool PrebattleView::CheckPlayersCoins(int userId) {
    auto it = usersCoinsTable.find(userId);
    if (it == usersCoinsTable.end() || it->second - betAmount >= 0) return false;
    Gameplay::Prototype* table = prototype.Get();
    // Others than the room manager get the answer without the popup, as they cannot change the
    // seating.
    if (!table || table->RoomManagerId() != table->UserId()) return true;
    if (auto* popup = warningPopupView.Get()) {
        auto model = std::make_shared<Popups::WarningPopup::PopupModel>();
        model->TitleText = "Warning!";
        model->BodyText = "One of player hasn't enough coins for bet";
        model->ConfirmButtonText = "Ok";
        // The popup keeps this action and may outlive the view, so the action holds a checked
        // handle instead of a plain pointer.
        engine::Ptr<PrebattleView> self(this);
        model->ConfirmPressed = [self] {
            PrebattleView* view = self.Get();
            if (!view) return;
            // Puts the cards back on the seats that Target holds.
            view->ResetPlayerViewHolders();
            view->yourPlayersCount = 0;
            view->revealPlayersCount = 0;
            if (auto* shown = view->warningPopupView.Get()) shown->Hide();
        };
        popup->Show(model);
    }
    return true;
}

void PrebattleView::CheckSeatedPlayersCoins() {
    std::vector<UserView*> seated = CardsUnder(youTeamRoot);
    for (UserView* card : CardsUnder(rivalTeamRoot)) seated.push_back(card);
    for (UserView* card : seated) {
        PlayerPtr player = PlayerAt(CardIndex(card));
        if (!player || !player->user) return;
        // Stops at the first player who cannot pay, so one bet change opens one warning at most.
        if (CheckPlayersCoins(player->user->id)) return;
    }
}

// ---- the settings ----

void PrebattleView::HideOptionsFade() { SetActive(optionsFadeImage, false); }

void PrebattleView::OnGameTypeChanged(const std::string& gameType, bool forceUpdate) {
    // The word is removed after formatting, which also catches it in the translated caption.
    SetText(gameTypeButtonText, WithoutDomino(engine::Format(Translate("ID_GAME_27"), gameType)));
    if (auto* picker = gameTypeOptionsView.Get()) picker->Hide();
    HideOptionsFade();
    if (Target && Target->room) Target->room->gameType = gameType;
    if (!forceUpdate) return;
    SendUpdate();
    TrySetConfirmLimitation();
}

void PrebattleView::OnGameTypeChanged(Gameplay::GameTypes gameType, bool forceUpdate) {
    std::string shown = gameType == Gameplay::GameTypes::DOMINO101   ? "101"
                        : gameType == Gameplay::GameTypes::TELEPHONE ? "TELEPHONE"
                                                                     : "Game Type:\n";
    SetText(gameTypeButtonText, WithoutDomino(engine::Format(Translate("ID_GAME_27"), shown)));
    if (auto* picker = gameTypeOptionsView.Get()) picker->Hide();
    HideOptionsFade();
    // Stores the enum's text form, while the string overload stores the text it was given.
    if (Target && Target->room) Target->room->gameType = Common::Serialization::EnumToString(gameType);
    TrySetConfirmLimitation();
    if (forceUpdate) SendUpdate();
}

void PrebattleView::OnPlayersAmountChanged(int amount, bool forceUpdate) {
    ResetPlayerViewHolders();
    SetText(playersAmountButtonText, engine::Format(Translate("ID_GAME_28"), amount));
    for (const auto& label : teamLables) SetActive(label, amount == TEAM_PLAY_COUNT);
    // Has to be set before TrySetConfirmLimitation, which compares the seated cards with it; the
    // drop zone limits use it too.
    playersAmount = amount;
    if (auto* picker = playersAmountOptionsView.Get()) picker->Hide();
    HideOptionsFade();
    if (Target && Target->room) Target->room->usersAmount = amount;
    TrySetConfirmLimitation();
    if (forceUpdate) SendUpdate();
}

void PrebattleView::OnBetAmountChanged(int amount, const std::string& betType, bool forceUpdate) {
    ResetPlayerViewHolders();
    SetText(betAmountButtonText, engine::Format(Translate("ID_GAME_29"), amount, betType));
    // Assigned before the two checks below, as both compare the players' coins with it.
    betAmount = amount;
    // Hiding also ends the picker's balance subscription, so a later coins report cannot reopen
    // it.
    if (auto* bet = betAmountView.Get()) bet->Hide();
    HideOptionsFade();
    if (Target && Target->room) Target->room->bet = amount;
    TrySetConfirmLimitation();
    // A higher bet can be too much for somebody already seated, so the seats are checked again.
    CheckSeatedPlayersCoins();
    if (forceUpdate) SendUpdate();
}

void PrebattleView::OnActionTimeChanged(int seconds, bool forceUpdate) {
    SetText(actionTimeButtonText, engine::Format(Translate("ID_GAME_30"), seconds));
    // The picker is not hidden here: it raises this change first and then closes itself.
    HideOptionsFade();
    if (Target && Target->room) Target->room->actionTime = seconds;
    TrySetConfirmLimitation();
    if (forceUpdate) SendUpdate();
}

void PrebattleView::OnBetAmountClosed() {
    HideOptionsFade();
    if (auto* bet = betAmountView.Get()) bet->Hide();
    // Closing picks no new bet, but the record still goes out as it stands.
    SendUpdate();
}

void PrebattleView::OnSpecialRulesUpdated() {
    // The server's copy may have replaced the record while the editor was open.
    if (Target && editedRules && Target->specialRules != editedRules) {
        if (!Target->specialRules) Target->specialRules = std::make_shared<::Server::Data::SpecialRules>();
        *Target->specialRules = *editedRules;
    }
    // Sent after the copy above, so the edited rules are the ones in the record.
    SendUpdate();
}

// ---- buttons ----

void PrebattleView::OnSpecialRulesButtonClicked() {
    if (!Target) return;
    // Kept so that OnSpecialRulesUpdated can tell whether an update has replaced the rules record
    // while the editor was writing to this one.
    editedRules = Target->specialRules;
    if (SpecialRulesView* rules = specialRulesView.Get()) rules->Show(editedRules);
}

void PrebattleView::OnBackButtonClicked() { SetActive(prebattleViewTips, InPrivateWaitingRoom()); }

void PrebattleView::OnCloseButtonClicked() {
    OnBackButtonClicked();
    Hide();
}

void PrebattleView::OnGameTypeButtonClicked() {
    SetActive(optionsFadeImage, true);
    if (auto* picker = gameTypeOptionsView.Get()) picker->Show();
}

void PrebattleView::OnPlayersAmountButtonClicked() {
    SetActive(optionsFadeImage, true);
    if (auto* picker = playersAmountOptionsView.Get()) picker->Show();
}

void PrebattleView::OnBetAmountButtonClicked() {
    SetActive(optionsFadeImage, true);
    // The picker opens when the coins balance arrives, so the fade can stand alone for a moment.
    if (auto* bet = betAmountView.Get()) bet->Show();
}

void PrebattleView::OnActionTimeButtonClicked() {
    SetActive(optionsFadeImage, true);
    if (auto* time = actionTimeView.Get()) time->Show();
}

void PrebattleView::OnOptionsCloseClicked() {
    HideOptionsFade();
    // Only these two pickers are closed here; the bet and time pickers have close buttons of their
    // own.
    if (auto* picker = gameTypeOptionsView.Get()) picker->Hide();
    if (auto* picker = playersAmountOptionsView.Get()) picker->Hide();
}

void PrebattleView::OnSpecialRulesClosed() {
    HideOptionsFade();
    if (SpecialRulesView* rules = specialRulesView.Get()) rules->Hide();
}

void PrebattleView::OnConfirmButtonClicked() {
    if (!Target) {
        engine::Log::Error("start game data is null");
        return;
    }
    TrySetConfirmLimitation();
    // With one card or none on the two teams the confirmation ends here, and the panel stays open.
    if (CardsUnder(youTeamRoot).size() + CardsUnder(rivalTeamRoot).size() <= 1) return;
    ClearSecrets(*Target);
    // A pointer of its own, so the record passed to Confirmed does not depend on what happens to
    // Target meanwhile.
    auto confirmed = Target;
    Hide();
    Confirmed.Raise(confirmed);
}

void PrebattleView::OnCopyButtonClicked() {
    // A room without a password puts an empty text on the clipboard.
    if (Target && Target->room) engine::Clipboard::SetText(Target->room->password.value_or(""));
}

void PrebattleView::OnRegenClicked() {
    if (!CanSend() || !Target->room) return;
    // The typed name is only kept in Target here and goes out with the next update, not with this
    // request.
    if (engine::InputField* field = roomName.Get()) Target->room->name = field->GetText();
    ::Server::Data::RoomData request;
    // The request is a fresh record in which just this field is filled in.
    request.password = "generate new password";
    ContainerManager::Get<Server::ServerBase>()->Send(Server::RequestCode::regenRoom,
                                                      Common::Serialization::JsonSerializer::Serialize(request));
}

void PrebattleView::OnRoomNameChanged() {
    if (!CanSend() || !Target->room) return;
    if (engine::InputField* field = roomName.Get()) Target->room->name = field->GetText();
    SendUpdate();
}

// ---- sending ----

void PrebattleView::SendUpdate() {
    if (!Target) return;
    // Both teams are read from the cards' parents. The seats are written to Target for guests too,
    // so a later ResetPlayerViewHolders does not undo a move made on this screen.
    std::vector<UserView*> team0 = CardsUnder(youTeamRoot);
    std::vector<UserView*> team1 = CardsUnder(rivalTeamRoot);
    // Everybody with a card is unseated first, so a card back in the room goes out unseated.
    for (const auto& card : userViewers)
        if (UserView* view = card.Get())
            if (PlayerPtr player = FirstPlayerWithId(view->UserId())) {
                player->isSpectator = true;
                player->team = -1;
            }
    auto seat = [this](const std::vector<UserView*>& cards, int team) {
        for (UserView* card : cards) {
            // The card's index gives the shown player, and the id then leads to the first entry
            // with it, the same lookup the unseating above uses.
            PlayerPtr shown = PlayerAt(CardIndex(card));
            if (!shown || !shown->user) continue;
            if (PlayerPtr player = FirstPlayerWithId(shown->user->id)) {
                player->isSpectator = false;
                player->team = team;
            }
        }
    };
    // Runs after the unseating loop; in the other order that loop would clear the teams just set.
    seat(team0, 0);
    seat(team1, 1);
    // From here on only the room manager with a registered server connection continues.
    if (!CanSend()) return;
    // Comes before serializing because it can still change the record.
    SendDefaults();
    ClearSecrets(*Target);
    ContainerManager::Get<Server::ServerBase>()->Send(Server::RequestCode::gamePrestartUpdate,
                                                      Common::Serialization::JsonSerializer::Serialize(Target));
}

void PrebattleView::SendDefaults() {
    // A picker's default reaches a setting handler with the force flag, which calls SendUpdate
    // again. That nested call finds the value filled in, so the recursion ends, and the outer call
    // then sends as well. With the pickers disconnected the values stay as they are.
    auto& room = Target->room;
    if (!room) return;
    // Each default goes through its picker, whose change sends first.
    if (room->gameType.value_or("").find("Option") != std::string::npos)
        if (auto* picker = gameTypeOptionsView.Get()) picker->InvokeDefaultState(Gameplay::GameTypes::DOMINO101);
    // 0 means that no number of players was chosen; the default is 2.
    if (room->usersAmount == 0)
        if (auto* picker = playersAmountOptionsView.Get()) picker->InvokeDefaultState(2);
    // Position 6 with the picker's default step of 5 gives 30 seconds.
    if (room->actionTime == 0)
        if (auto* time = actionTimeView.Get()) time->InvokeDefaultState(6.0f);
}

}  // namespace Tessary::UI
