/*
 * Leads the player from the public/private choice to a submitted room, each step writing into the
 * one shared roomData. On the public path a selection signal stores its value and shows the next
 * step, until the chosen table submits. On the private path the buttons swap areas under one root,
 * and creating or joining submits. Show makes the subscriptions the public path depends on, so it
 * has to run first. Three flags record how deep the player is, and the back button reads them.
 */
#include "ui/lobby/settings/MultiplayerSettingsView.h"

#include "engine/input/Input.h"
#include "foundation/container/ContainerManager.h"
#include "server/account/ApplicationManager.h"
#include "server/account/EconomicsHelper.h"
#include "server/link/ServerBase.h"
#include "ui/lobby/LobbyTexts.h"

namespace Tessary::UI {

using Application::ApplicationManager;
using Container::ContainerManager;

namespace {

// "101": the name of the first game type without "DOMINO", what the server reads for a room
// joined by password.
constexpr const char* DEFAULT_GAME_TYPE = "101";

void SetActive(const engine::Ptr<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

// Null when no manager is registered. Callers test for that and skip the manager's flags, while
// the panel itself carries on.
std::shared_ptr<ApplicationManager> Manager() {
    return ContainerManager::Contains<ApplicationManager>() ? ContainerManager::Get<ApplicationManager>() : nullptr;
}

}  // namespace

void MultiplayerSettingsView::Show() {
    // The field is the scene's for the panel's whole life: one listener is enough.
    if (engine::InputField* field = privateRoomPasswordField.Get(); field && !passwordListened) {
        passwordChanged = field->OnValueChanged.Add([this](const std::string&) { SetActive(_privateRoomPlaceholder, false); });
        // Set only once a field was found, so a show without one tries again the next time.
        passwordListened = true;
    }
    BaseViewer::Show();
    forceCreate = false;
    roomData->isPublic = false;
    roomData->isMultiplayer = true;
    if (engine::InputField* field = privateRoomPasswordField.Get()) field->SetText("");
    SetHeaderText("");
    if (RoomSettingsView* settings = roomSettingsView.Get()) settings->Hide();
    SetActive(privateRoomRoot, false);
    SetActive(roomTypeButtonsRoot, true);
    // The first two flags say which path was entered, the third that an area inside the private
    // path is open. OnBackButtonClicked decides from them how far to step.
    privateButtonClicked = false;
    publicButtonClicked = false;
    privateOptionButtonClicked = false;
    // Reassigning ends the earlier subscription: a repeated show adds no second one.
    if (GameTypeOptionsView* gameTypes = gameTypeOptionsView.Get())
        gameTypeChosen = gameTypes->OnGameTypeSelected.Add(this, &MultiplayerSettingsView::OnGameTypeSelected);
    if (PlayersOptionsView* players = playersOptionsView.Get())
        playersChosen = players->OnPlayersAmountSelected.Add(this, &MultiplayerSettingsView::OnPlayersAmountSelected);
    if (ChooseTableView* tables = chooseTableView.Get())
        tableChosen = tables->OnTableSelected.Add(this, &MultiplayerSettingsView::OnTableSelected);
}

void MultiplayerSettingsView::SetHeaderText(const std::string& key) {
    engine::Text* header = headerText.Get();
    if (!header) return;
    std::string translated = Translate(key);
    header->SetText(translated.empty() ? key : translated);
}

void MultiplayerSettingsView::OnPublicRoomClicked() {
    publicButtonClicked = true;
    // The manager's PrivateRoom is the inverse of roomData's isPublic, so choosing a path changes
    // both.
    if (auto manager = Manager()) manager->PrivateRoom = false;
    roomData->isPublic = true;
    SetHeaderText("ID_PUBLIC_ROOM");
    SetActive(roomTypeButtonsRoot, false);
    SetActive(publicOptionBackground, true);
    if (GameTypeOptionsView* gameTypes = gameTypeOptionsView.Get()) gameTypes->Show();
}

void MultiplayerSettingsView::OnGameTypeSelected(Gameplay::GameTypes gameType, bool) {
    // Stored as text, because the private path fills the same field from the dropdown's option
    // texts.
    roomData->gameType = Common::Serialization::EnumToString(gameType);
    if (PlayersOptionsView* players = playersOptionsView.Get()) players->Show();
}

void MultiplayerSettingsView::OnPlayersAmountSelected(int playersAmount, bool) {
    roomData->usersAmount = playersAmount;
    if (ChooseTableView* tables = chooseTableView.Get()) tables->Show();
}

// Last step of the public path. The submit runs within this call, so the bet has to be stored
// before it; forceCreate is still false from Show.
void MultiplayerSettingsView::OnTableSelected(int betAmount, const std::string&) {
    roomData->bet = betAmount;
    if (ChooseTableView* tables = chooseTableView.Get()) tables->Hide();
    if (GameTypeOptionsView* gameTypes = gameTypeOptionsView.Get()) gameTypes->Hide();
    OnSubmitButtonClicked();
}

void MultiplayerSettingsView::OnPublicRoomBackClicked() {
    // Show returns to the choice but leaves the public background and the game type view as they
    // are, so these are closed below.
    Show();
    publicButtonClicked = false;
    roomData->isPublic = false;
    SetActive(roomTypeButtonsRoot, true);
    SetActive(publicOptionBackground, false);
    if (GameTypeOptionsView* gameTypes = gameTypeOptionsView.Get()) gameTypes->Hide();
}

std::string MultiplayerSettingsView::PasswordText() const {
    engine::InputField* field = privateRoomPasswordField.Get();
    // A missing field counts as an empty password.
    return field ? field->GetText() : std::string();
}

void MultiplayerSettingsView::OnSubmitButtonClicked() {
    // A public room gets a fixed move time of 20 seconds and keeps the game type chosen on the
    // way. A private one is joined by password, so its type is overwritten with the default,
    // whatever an earlier path stored.
    if (roomData->isPublic) roomData->actionTime = 20;
    else roomData->gameType = DEFAULT_GAME_TYPE;
    roomData->password = PasswordText();
    if (auto manager = Manager()) manager->IsMultiplayer = true;
    // forceCreate tells listeners to create or to join: Show and OnJoinRoomButtonClicked clear it,
    // OnCreateRoomButtonClicked sets it.
    Submitted.Raise(roomData, forceCreate);
}

// Serves both as the entry to the private path and as the way back from its join and room list
// areas. It therefore sets the state of these areas itself instead of relying on what was open
// before, and asks for the room list again on each call.
void MultiplayerSettingsView::OnPrivateRoomClicked() {
    privateButtonClicked = true;
    if (auto manager = Manager()) manager->PrivateRoom = true;
    roomData->isPublic = false;
    SetHeaderText("ID_PRIVATE_ROOM");
    SetActive(roomTypeButtonsRoot, false);
    SetActive(privateRoomRoot, true);
    SetActive(mainButtonsRoot, true);
    SetActive(roomsViewRoot, false);
    SetActive(joinRoomRoot, false);
    // The join area hides the dropdown; creating reads it, so the main buttons bring it back.
    if (engine::Dropdown* dropdown = roomType.Get()) dropdown->GetGameObject().SetActive(true);
    auto manager = Manager();
    // The areas are already switched by now, so without a manager or a server only the list
    // request is dropped.
    if (!manager || !ContainerManager::Contains<Server::ServerBase>()) return;
    ContainerManager::Get<Server::ServerBase>()->Send(Server::RequestCode::roomsRequest,
                                                      std::to_string(manager->PlayerAccount()->PlayerId()));
}

void MultiplayerSettingsView::OnCreateRoomButtonClicked() {
    if (auto manager = Manager()) manager->IsMultiplayer = true;
    forceCreate = true;
    std::string type;
    if (engine::Dropdown* dropdown = roomType.Get()) {
        int chosen = dropdown->Value();
        // The index is checked because reading past the options would be undefined behaviour. With
        // 3 options and a value of 3, `type` stays empty and the default is used, as it is for a
        // missing dropdown or an option without text.
        if (chosen >= 0 && chosen < static_cast<int>(dropdown->options.size())) type = dropdown->options[chosen].text;
    }
    roomData->gameType = type.empty() ? DEFAULT_GAME_TYPE : type;
    roomData->password = PasswordText();
    Submitted.Raise(roomData, true);
}

void MultiplayerSettingsView::OnJoinRoomButtonClicked() {
    privateOptionButtonClicked = true;
    if (engine::Dropdown* dropdown = roomType.Get()) dropdown->GetGameObject().SetActive(roomData->isPublic);
    forceCreate = false;
    SetActive(mainButtonsRoot, false);
    SetActive(joinRoomRoot, true);
}

void MultiplayerSettingsView::OnMyRoomButtonClicked() {
    privateOptionButtonClicked = true;
    SetActive(mainButtonsRoot, false);
    SetActive(roomsViewRoot, true);
}

void MultiplayerSettingsView::OnBackButtonClicked() {
    Common::Economics::EconomicsHelper::UpdateCurrency();
    // The deepest level is tested first. In the join area privateOptionButtonClicked and
    // privateButtonClicked are both true, so testing the second one first would skip the private
    // area and go straight to the top.
    if (privateOptionButtonClicked) {
        OnPrivateRoomClicked();
        // OnPrivateRoomClicked leaves this flag alone. If it stayed set, each further back step
        // would land in the private area again and never reach the choice.
        privateOptionButtonClicked = false;
    } else if (privateButtonClicked || publicButtonClicked) {
        Show();
    } else {
        Hide();
    }
}

void MultiplayerSettingsView::OnUpdate() {
    if (engine::Input::BackKeyDown()) OnBackButtonClicked();
}

}  // namespace Tessary::UI
