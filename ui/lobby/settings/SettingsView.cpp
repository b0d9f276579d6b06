/*
 * Runs a settings panel whose sub-pages take turns with a page of buttons. A frame watch started
 * in OnStart turns the back key into OnBackButtonPressed, which asks OpenSubPage whether one page
 * or the whole panel has to close. Which sub-page is open is not stored: it is read from the scene
 * objects at each call, while currentState tells only whether the panel itself is shown.
 */
#include "ui/lobby/settings/SettingsView.h"

#include "application/localization/LocalizationManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

namespace Tessary::UI {

void SettingsView::OnStart() {
    BaseViewer::OnStart();
    if (auto* running = engine::Engine::Current())
        backKeyWatch = running->GetScheduler().EveryFrame([this] {
            if (engine::Input::BackKeyDown()) OnBackButtonPressed();
        });
}

void SettingsView::OnDestroyed() {
    // The frame callback holds a bare this, so it must be cancelled before the view is gone.
    backKeyWatch.Cancel();
    BaseViewer::OnDestroyed();
}

void SettingsView::Show() {
    BaseViewer::Show();
    currentState = ViewState::SettingsView;
    // Hide closes no sub-page itself, so one left open is closed here at the next opening.
    for (const auto& page : settingsViewers)
        if (Common::GUI::BaseViewer* view = page.Get()) view->Hide();
    SetHeaderText("ID_MAINMENU_105");
    if (Common::GUI::BaseViewer* buttons = buttonsViewer.Get()) buttons->Show();
}

void SettingsView::Hide() {
    BaseViewer::Hide();
    currentState = ViewState::Hided;
}

void SettingsView::SetHeaderText(const std::string& text) {
    engine::Text* header = headerText.Get();
    if (!header) return;
    std::string shown = text;
    if (auto texts = Localization::LocalizationManager::Registered()) {
        // A missing and an empty translation end alike: the id itself stays as the header.
        std::string translated = texts->GetTranslate(text).value_or(std::string());
        if (!translated.empty()) shown = std::move(translated);
    }
    header->SetText(std::move(shown));
}

bool SettingsView::IsOpen(const Common::GUI::BaseViewer& view) {
    const auto& children = view.GetGameObject().Children();
    return !children.empty() && children.front()->ActiveSelf();
}

Common::GUI::BaseViewer* SettingsView::OpenSubPage() const {
    for (const auto& page : settingsViewers)
        if (Common::GUI::BaseViewer* view = page.Get(); view && IsOpen(*view)) return view;
    return nullptr;
}

void SettingsView::OnBackButtonPressed() {
    Common::GUI::BaseViewer* open = currentState == ViewState::SettingsView ? OpenSubPage() : nullptr;
    if (!open) {
        Hide();
        return;
    }
    open->Hide();
    if (Common::GUI::BaseViewer* buttons = buttonsViewer.Get()) buttons->Show();
    SetHeaderText("ID_SETTINGS");
}

}  // namespace Tessary::UI
