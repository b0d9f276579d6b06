/*
 * Opens the store, or the sign-in panel in its place while the account is not authenticated. Show
 * chooses between the two: the signed-out path builds an authorization state, wraps it in the
 * panel's data, listens for completion and returns before the store appears. OnSignedIn then
 * finishes that path by showing the store, removing the panel and asking the server for the
 * purchases. Tabs come back in through SetActiveSection, which relies on storeSections and
 * outlines sharing one index order.
 */
#include "ui/lobby/store/StoreView.h"

#include "application/localization/LocalizationManager.h"
#include "application/scenes/SceneLoadingView.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "foundation/container/ContainerManager.h"
#include "foundation/gui/IDisplayer.h"
#include "server/account/ApplicationManager.h"
#include "server/link/ServerBase.h"
#include "server/signin/AuthorizationState.h"
#include "ui/lobby/signin/AuthorizationViewData.h"

namespace Tessary::UI {

using Application::Install::States::AuthorizationState;
using Container::ContainerManager;

namespace {

void HideOverlay() {
    if (auto overlay = ContainerManager::Registered<Application::SceneLoadingView>()) overlay->Hide();
}

}  // namespace

void StoreView::OnStart() {
    BaseViewer::OnStart();
    // Without a running engine no watch is made, and the back key then does nothing here.
    if (auto* running = engine::Engine::Current())
        backKeyWatch = running->GetScheduler().EveryFrame([this] {
            if (engine::Input::BackKeyDown()) Hide();
        });
}

void StoreView::OnDestroyed() {
    // The watch's callback holds a bare `this`, so it has to end before the object does.
    backKeyWatch.Cancel();
    signedIn.Disconnect();
    BaseViewer::OnDestroyed();
}

void StoreView::Show() {
    auto manager = ContainerManager::Registered<Application::ApplicationManager>();
    // With no ApplicationManager registered the check is skipped and the store opens as if signed
    // in.
    if (manager && !manager->PlayerAccount()->Authenticated) {
        HideOverlay();
        auto state = std::make_shared<AuthorizationState>([](AuthorizationState&, const std::string& error) {
            // A refused sign-in is routine: the panel shows the reason.
            engine::Log::Warning(error);
        });
        authorizationData = std::make_shared<AuthorizationViewData>(state);
        // Connected before the state is entered, so that a completion raised inside OnEnterState
        // would still reach OnSignedIn.
        signedIn = AuthorizationState::StateCompleteGlobal().Add(this, &StoreView::OnSignedIn);
        state->OnEnterState();
        if (auto displayer = ContainerManager::Registered<Common::GUI::IDisplayer>()) displayer->Display(authorizationData);
        return;
    }
    BaseViewer::Show();
    // A store without sections still opens, but its header is left as it was.
    if (storeSections.empty()) return;
    SetActiveSection(storeSections.front().Get());
    SetHeaderText("ID_SIMULATED_CURRENCY");
}

// Runs once, at the first successful sign-in after the store asked for one. The sections stay as
// they were. The request waits for the connection that reopens with the new account's token.
void StoreView::OnSignedIn() {
    // Dropped first, so that a later sign-in does not open the store again.
    signedIn.Disconnect();
    BaseViewer::Show();
    HideOverlay();
    if (auto displayer = ContainerManager::Registered<Common::GUI::IDisplayer>()) displayer->HideTarget(authorizationData);
    if (auto server = ContainerManager::Registered<Server::ServerBase>()) server->Send(Server::RequestCode::purchasesRequest, "");
}

// Hides all sections and frees all tabs before looking for the match, so no earlier choice
// survives. With three sections, passing the second shows index 1 and blocks outlines[1]. A null
// or unknown view leaves every section hidden and every tab pressable.
void StoreView::SetActiveSection(Common::GUI::BaseViewer* view) {
    for (const auto& section : storeSections)
        if (Common::GUI::BaseViewer* s = section.Get()) s->Hide();
    for (const auto& tab : outlines)
        if (engine::Button* button = tab.Get()) button->interactable = true;
    for (std::size_t i = 0; i < storeSections.size(); ++i) {
        if (!view || storeSections[i].Get() != view) continue;
        view->Show();
        // A section beyond the last tab is shown all the same, with no tab blocked.
        if (i < outlines.size())
            if (engine::Button* button = outlines[i].Get()) button->interactable = false;
        return;
    }
}

void StoreView::SetHeaderText(const std::string& key) {
    engine::Text* header = headerText.Get();
    if (!header) return;
    std::string shown = key;
    if (auto texts = Localization::LocalizationManager::Registered()) {
        // A missing translation becomes an empty string here, so that missing and empty both fall
        // back to the key.
        std::string translated = texts->GetTranslate(key).value_or(std::string());
        if (!translated.empty()) shown = std::move(translated);
    }
    header->SetText(std::move(shown));
}

}  // namespace Tessary::UI
