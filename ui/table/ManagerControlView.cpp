/*
 * Builds the popups that guard the manager's two room actions, with the game state deciding what
 * is offered. Each handler fills a fresh PopupModel, hangs any action on its ConfirmPressed and
 * passes it to the popup, so nothing is sent until the manager confirms. Without a popup neither
 * handler does anything.
 */
#include "ui/table/ManagerControlView.h"

#include "application/scenes/SceneLoadingView.h"
#include "foundation/container/ContainerManager.h"
#include "gameplay/Prototype.h"
#include "server/link/ServerBase.h"
#include "ui/lobby/LobbyTexts.h"
#include "ui/table/popups/PopupModel.h"
#include "ui/table/popups/WarningPopupView.h"

namespace Tessary::UI {

using Container::ContainerManager;
using Gameplay::GameState;
using Popups::WarningPopup::PopupModel;

void ManagerControlView::Show(bool target) {
    BaseTargetViewer::Show(target);
    // Sampled at this moment only: a later change of state reaches the button at the next Show.
    GameState state = Gameplay::Prototype::GameState();
    if (engine::GameObject* button = cancelGameButton.Get())
        button->SetActive(state == GameState::None || state == GameState::Game);
}

void ManagerControlView::CancelGame() {
    WarningPopupView* popup = warningPopupView.Get();
    if (!popup) return;
    auto model = std::make_shared<PopupModel>();
    model->TitleText = Translate("ID_CANCEL_MANAGER_TITLE");
    model->BodyText = Translate("ID_CANCEL_MANAGER_BODY");
    model->CancelButtonText = Translate("ID_NO");
    model->ConfirmButtonText = Translate("ID_YES");
    // Held as a Ptr and tested on confirmation, because the callback lives in the model and may
    // run after this view is gone. The request and the loading overlay do not depend on the view.
    engine::Ptr<ManagerControlView> self(this);
    model->ConfirmPressed = [self] {
        if (ContainerManager::Contains<Server::ServerBase>())
            ContainerManager::Get<Server::ServerBase>()->Send(Server::RequestCode::confirmCancelGame, "");
        if (ManagerControlView* view = self.Get()) view->Hide();
        if (ContainerManager::Contains<Application::SceneLoadingView>())
            ContainerManager::Get<Application::SceneLoadingView>()->Show(Application::LoadingType::Default);
    };
    popup->Show(model);
}

void ManagerControlView::TerminateRoomPressed() {
    WarningPopupView* popup = warningPopupView.Get();
    if (!popup) return;
    auto model = std::make_shared<PopupModel>();
    switch (Gameplay::Prototype::GameState()) {
        // Only a title and one button label are set: with no ConfirmPressed, confirming sends
        // nothing from here.
        case GameState::Game:
            model->TitleText = Translate("ID_TERMINATE_GAME_TITLE");
            model->ConfirmButtonText = Translate("ID_BACK");
            break;
        case GameState::PreGame: {
            model->TitleText = Translate("ID_TERMINATE_PREGAME_TITLE");
            model->BodyText = Translate("ID_TERMINATE_PREGAME_BODY");
            model->CancelButtonText = Translate("ID_NO");
            model->ConfirmButtonText = Translate("ID_YES");
            engine::Ptr<Gameplay::Prototype> table = prototype;
            model->ConfirmPressed = [table] {
                if (Gameplay::Prototype* controller = table.Get()) controller->SendTerminateRoom();
            };
            break;
        }
        case GameState::None: return;
    }
    popup->Show(model);
}

}  // namespace Tessary::UI
