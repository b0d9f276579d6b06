/*
 * Runs the player's controls at the table: sound, rules, quitting and leaving the room. Show loads
 * the stored sound setting into _isOn; each press flips it and SetSound updates both button faces
 * and saves it. Quit and leave act only after the player confirms in the warning popup.
 */
#include "ui/table/UserControlView.h"

#include "application/scenes/ScenesLoader.h"
#include "engine/ui/Button.h"
#include "foundation/container/ContainerManager.h"
#include "gameplay/Prototype.h"
#include "server/account/ApplicationManager.h"
#include "ui/lobby/LobbyTexts.h"
#include "ui/table/GameRulesView.h"
#include "ui/table/popups/PopupModel.h"
#include "ui/table/popups/WarningPopupView.h"

namespace Tessary::UI {

using Container::ContainerManager;
using Popups::WarningPopup::PopupModel;

namespace {

std::shared_ptr<Application::ApplicationManager> Manager() {
    return ContainerManager::Registered<Application::ApplicationManager>();
}

// Builds a yes/no popup from two text keys; the caller still has to set ConfirmPressed.
std::shared_ptr<PopupModel> Question(const char* title, const char* body) {
    auto model = std::make_shared<PopupModel>();
    model->TitleText = Translate(title);
    model->BodyText = Translate(body);
    model->CancelButtonText = Translate("ID_NO");
    model->ConfirmButtonText = Translate("ID_YES");
    return model;
}

}  // namespace

void UserControlView::Show(bool target) {
    BaseTargetViewer::Show(target);
    auto manager = Manager();
    // Leaving is offered only in a private multiplayer room and when target is false; without a
    // manager the button is hidden.
    if (engine::Button* leave = leaveroomButton.Get())
        leave->GetGameObject().SetActive(!target && manager && manager->IsMultiplayer && manager->PrivateRoom);
    if (!manager) return;
    // The button's own state follows what is stored, so that every press switches.
    _isOn = manager->ApplicationSettings()->IsSoundsOn;
    // This takes the same path as a press, so showing the view also saves the settings, with the
    // sound value unchanged.
    SetSound(_isOn);
}

void UserControlView::SetSound(bool on) {
    if (engine::GameObject* face = _soundOn.Get()) face->SetActive(on);
    if (engine::GameObject* face = _soundOff.Get()) face->SetActive(!on);
    if (auto manager = Manager()) {
        manager->ApplicationSettings()->IsSoundsOn = on;
        manager->SaveApplicationSettings();
    }
}

void UserControlView::UpdateSoundPressed() {
    bool wasOn = _isOn;
    _isOn = !_isOn;
    SetSound(!wasOn);
}

void UserControlView::GameRulesPressed() {
    if (GameRulesView* rules = gameRules.Get()) rules->Show();
}

void UserControlView::QuitPressed() {
    WarningPopupView* popup = warningPopupView.Get();
    if (!popup) return;
    auto model = Question("ID_QUIT_PLAYER_TITLE", "ID_QUIT_PLAYER_BODY");
    // The callback runs later, so it holds its own pointer to the table instead of this view, and
    // checks it again when pressed.
    engine::Ptr<Gameplay::Prototype> table = prototype;
    model->ConfirmPressed = [table] {
        if (Gameplay::Prototype* controller = table.Get()) controller->OnQuitButtonClicked();
    };
    popup->Show(model);
}

void UserControlView::LeaveRoomPressed() {
    WarningPopupView* popup = warningPopupView.Get();
    if (!popup) return;
    auto model = Question("ID_LEAVE_PLAYER_TITLE", "ID_LEAVE_PLAYER_BODY");
    engine::Ptr<Gameplay::Prototype> table = prototype;
    model->ConfirmPressed = [table] {
        // The leave message goes out before the scene changes. The main menu is loaded even if the
        // table controller is already gone, so the player is not stuck here.
        if (Gameplay::Prototype* controller = table.Get()) controller->SendLeaveRoom();
        Application::ScenesLoader::LoadScene(Application::ApplicationScenes::MainMenu, Application::LoadingType::Default,
                                             true);
    };
    popup->Show(model);
}

}  // namespace Tessary::UI
