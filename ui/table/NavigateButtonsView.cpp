/*
 * Switches one panel between the manager's and the player's layout, driving the two child views
 * with it. The scene's own width and position serve as the manager layout, so OnCreated must
 * record them before the first Show changes them. Missing parts are skipped one by one, and the
 * rest is still laid out.
 */
#include "ui/table/NavigateButtonsView.h"

#include "foundation/container/ContainerManager.h"
#include "server/account/ApplicationManager.h"
#include "ui/table/ManagerControlView.h"
#include "ui/table/UserControlView.h"

namespace Tessary::UI {

using Container::ContainerManager;

namespace {

void SetWidth(engine::GameObject* object, float width) {
    if (object) object->Transform().SetSizeWithCurrentAnchors(0, width);
}

void SetX(engine::Component* part, float x) {
    if (part) part->Transform().anchoredPosition.x = x;
}

}  // namespace

void NavigateButtonsView::OnCreated() {
    BaseTargetViewer::OnCreated();
    if (engine::GameObject* background = back.Get()) startRectX = background->Transform().GetRect().Size().x;
    if (UserControlView* part = userControlView.Get()) startPositionX = part->Transform().anchoredPosition.x;
}

void NavigateButtonsView::Show(bool manager) {
    BaseTargetViewer::Show(manager);
    UserControlView* player = userControlView.Get();
    ManagerControlView* managerPart = managerControlView.Get();
    if (manager) {
        if (engine::GameObject* button = backButton.Get()) button->SetActive(false);
        SetWidth(back.Get(), startRectX);
        SetX(player, startPositionX);
        if (managerPart) {
            // The player layout deactivates this object, so it has to be switched back on when the
            // manager layout returns.
            managerPart->GetGameObject().SetActive(true);
            managerPart->Show(true);
        }
        if (player) player->Show(true);
        return;
    }
    // Without a registered ApplicationManager the player counts as not signed in; the check comes
    // first so that Get is not reached then.
    bool signedIn = ContainerManager::Contains<Application::ApplicationManager>() &&
                    ContainerManager::Get<Application::ApplicationManager>()->PlayerAccount()->Authenticated;
    if (engine::GameObject* store = storeButton.Get(); store && !signedIn) store->SetActive(false);
    if (engine::GameObject* button = backButton.Get()) button->SetActive(true);
    SetWidth(back.Get(), PLAYER_LAYOUT_WIDTH);
    SetX(player, 0.0f);
    if (player) player->Show(false);
    if (managerPart) {
        managerPart->Hide();
        managerPart->GetGameObject().SetActive(false);
    }
}

}  // namespace Tessary::UI
