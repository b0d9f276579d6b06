#pragma once

#include "application/localization/LocalizedTextWithValue.h"
#include "engine/core/GameObject.h"
#include "scenes/menu/LobbyWidgets.h"
#include "ui/lobby/account/AccountView.h"
#include "ui/lobby/language/LocalizationView.h"
#include "ui/lobby/menu/MainMenuView.h"
#include "ui/lobby/settings/ContactUsView.h"
#include "ui/lobby/settings/DifficultyView.h"
#include "ui/lobby/settings/SettingsView.h"
#include "ui/lobby/statistics/StatisticsView.h"

#include <glm/vec2.hpp>

#include <string>

namespace scenes::menu {

// The size of a settings page, below the panel's header.
constexpr glm::vec2 SETTINGS_PAGE_SIZE{1700, 820};

// A settings page named `name` in `card`: an object holding one child, "Content", which the page's
// view (added by `add`) shows and hides, so that the panel sees the page as open while it is
// shown. Returns the content to build into.
template <typename View>
engine::GameObject* SettingsPage(engine::GameObject* card, const std::string& name, View*& view) {
    engine::GameObject* page = Node(card, name, SETTINGS_PAGE_SIZE, {0, -50});
    engine::GameObject* content = Node(page, "Content", SETTINGS_PAGE_SIZE);
    view = page->AddComponent<View>();
    view->SetObjectToHide(content);
    return content;
}

// A label of `textId` with one value ("Wins: {0}"), which follows the interface language.
Tessary::Localization::LocalizedTextWithValue* ValueLabel(engine::GameObject* parent, const std::string& name,
                                                          const std::string& textId, float fontSize, glm::vec2 size,
                                                          glm::vec2 position, const engine::Color& color = LobbyLook::CREAM,
                                                          engine::TextAlignment alignment = engine::TextAlignment::Left);

// The pages of the settings panel, each built into `card`.
Tessary::UI::AccountView* AccountPage(engine::GameObject* card, Tessary::UI::MainMenuView* menu);
Tessary::UI::LocalizationView* LanguagePage(engine::GameObject* card, Tessary::UI::SettingsView* settings);
Tessary::UI::StatisticsView* StatisticsPage(engine::GameObject* card, Tessary::UI::SettingsView* settings);
Tessary::UI::ContactUsView* ContactPage(engine::GameObject* card);
Tessary::UI::DifficultyView* DifficultyPage(engine::GameObject* card);

}  // namespace scenes::menu
