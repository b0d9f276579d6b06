/*
 * Collects the choices for a single-player room in two steps. Show resets roomData and subscribes
 * to both pickers; the game type chosen there opens the players picker, and the number of players
 * raises Submitted with the finished room. Hide drops both subscriptions, so choices count only
 * between Show and Hide.
 */
#include "ui/lobby/settings/SingleplayerSettingsView.h"

#include "foundation/container/ContainerManager.h"
#include "server/account/ApplicationManager.h"

namespace Tessary::UI {

using Container::ContainerManager;

void SingleplayerSettingsView::Show() {
    BaseViewer::Show();
    // The one RoomData object is reused, so these writes also reach a listener that kept the
    // pointer from an earlier Submitted.
    roomData->isPublic = true;
    roomData->isMultiplayer = false;
    roomData->bet = 0;
    roomData->actionTime = 10;
    // Reassigning ends the earlier subscription: never two.
    if (GameTypeOptionsView* gameTypes = gameTypeOptionsView.Get())
        gameTypeChosen = gameTypes->OnGameTypeSelected.Add(this, &SingleplayerSettingsView::OnGameTypeSelected);
    if (PlayersOptionsView* players = playersOptionsView.Get())
        playersChosen = players->OnPlayersAmountSelected.Add(this, &SingleplayerSettingsView::OnPlayersAmountSelected);
    if (engine::GameObject* background = optionsBackground.Get()) background->SetActive(true);
    if (GameTypeOptionsView* gameTypes = gameTypeOptionsView.Get()) gameTypes->Show();
}

void SingleplayerSettingsView::Hide() {
    BaseViewer::Hide();
    gameTypeChosen.Disconnect();
    playersChosen.Disconnect();
    if (engine::GameObject* background = optionsBackground.Get()) background->SetActive(false);
}

void SingleplayerSettingsView::OnGameTypeSelected(Gameplay::GameTypes gameType, bool) {
    roomData->gameType = Common::Serialization::EnumToString(gameType);
    if (PlayersOptionsView* players = playersOptionsView.Get()) players->Show();
}

void SingleplayerSettingsView::OnPlayersAmountSelected(int playersAmount, bool) {
    roomData->usersAmount = playersAmount;
    // Done before Submitted is raised, so its listeners already find the flag cleared; without a
    // registered manager the step is skipped.
    if (ContainerManager::Contains<Application::ApplicationManager>())
        ContainerManager::Get<Application::ApplicationManager>()->IsMultiplayer = false;
    Submitted.Raise(roomData, true);
}

}  // namespace Tessary::UI
