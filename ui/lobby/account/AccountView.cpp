/*
 * Fills the settings' account page from the registered ApplicationManager and runs its sign-in
 * flow. The sign-in button creates an AuthorizationState, shows it through AuthorizationViewData
 * and waits on the global completion signal; OnSignedIn then requests purchases and currency and
 * reloads the main menu. Sign-out and confirmed deletion are passed on to mainMenuView, and
 * nothing happens when it is gone.
 */
#include "ui/lobby/account/AccountView.h"

#include "application/scenes/SceneLoadingView.h"
#include "application/scenes/ScenesLoader.h"
#include "engine/core/Log.h"
#include "foundation/container/ContainerManager.h"
#include "foundation/gui/IDisplayer.h"
#include "server/account/ApplicationManager.h"
#include "server/account/EconomicsHelper.h"
#include "server/link/ServerBase.h"
#include "server/signin/AuthorizationState.h"
#include "ui/lobby/menu/MainMenuView.h"
#include "ui/lobby/signin/AuthorizationViewData.h"

namespace Tessary::UI {

using Application::ApplicationManager;
using Application::Install::States::AuthorizationState;
using Container::ContainerManager;

namespace {

void SetShown(const engine::Ptr<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

void SetText(const engine::Ptr<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) t->SetText(value);
}

}  // namespace

void AccountView::Show() {
    BaseViewer::Show();
    // Comes before the early return, so a question left open last time is closed even when no
    // manager is registered.
    SetShown(deleteConfirmation, false);
    auto manager = ContainerManager::Registered<ApplicationManager>();
    if (!manager) return;
    const auto& account = manager->PlayerAccount();
    SetText(userNmame, account->PlayerName());
    // A guest is treated as having no e-mail account even when Authenticated is set, and so keeps
    // the sign-in button.
    bool emailAccount = account->Authenticated && !account->IsGuest;
    if (emailAccount) {
        SetText(email, account->Email().value_or(""));
        SetText(password, MASKED_PASSWORD);
    } else {
        SetText(email, NONE_TEXT);
        SetText(password, NONE_TEXT);
    }
    SetShown(authontificateButton, !emailAccount);
    SetShown(logoutButton, emailAccount);
    SetShown(deleteButon, emailAccount);
}

void AccountView::OnAuthentificateButtonClicked() {
    if (!ContainerManager::Registered<ApplicationManager>()) return;
    if (auto overlay = ContainerManager::Registered<Application::SceneLoadingView>()) overlay->Hide();
    auto state = std::make_shared<AuthorizationState>([](AuthorizationState&, const std::string& error) {
        // A refused sign-in is routine: the panel shows the reason.
        engine::Log::Warning(error);
    });
    authorizationData = std::make_shared<AuthorizationViewData>(state);
    if (auto displayer = ContainerManager::Registered<Common::GUI::IDisplayer>()) displayer->Display(authorizationData);
    // Subscribed before OnEnterState, so that a completion raised while the state is being entered
    // is still caught.
    signedIn = AuthorizationState::StateCompleteGlobal().Add(this, &AccountView::OnSignedIn);
    state->OnEnterState();
}

// Runs once, at the first successful sign-in after the button. What is sent here waits for the
// connection that reopens with the new account's token, so the replies are that account's.
void AccountView::OnSignedIn() {
    // The signal is global: without this, a later sign-in started elsewhere would reload the main
    // menu too. It precedes the server check, so the subscription ends even when no server is
    // registered.
    signedIn.Disconnect();
    auto server = ContainerManager::Registered<Server::ServerBase>();
    if (!server) return;
    server->Send(Server::RequestCode::purchasesRequest, "");
    Common::Economics::EconomicsHelper::UpdateCurrency();
    Application::ScenesLoader::LoadScene(Application::ApplicationScenes::MainMenu, Application::LoadingType::Default, true);
}

void AccountView::OnLogoutButtonClicked() {
    if (MainMenuView* menu = mainMenuView.Get()) menu->OnLogoutButtonClicked();
}

void AccountView::OnDeleteButtonClicked() { SetShown(deleteConfirmation, true); }

void AccountView::OnDeleteConfirmed() {
    SetShown(deleteConfirmation, false);
    if (MainMenuView* menu = mainMenuView.Get()) menu->OnDeleteButtonClicked();
}

void AccountView::OnDeleteCancelled() { SetShown(deleteConfirmation, false); }

}  // namespace Tessary::UI
