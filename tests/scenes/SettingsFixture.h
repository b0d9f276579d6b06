#pragma once

#include "engine/ui/InputField.h"
#include "tests/scenes/MainMenuFixture.h"
#include "ui/lobby/account/AccountView.h"
#include "ui/lobby/settings/SettingsView.h"
#include "ui/lobby/signin/AuthorizationView.h"
#include "ui/lobby/statistics/StatisticsView.h"

#include <string>

namespace testsupport {

// The main menu with its settings and sign-in panels, and where their parts are below the menu's
// canvas. Tests press the buttons at their places on the screen.
class SettingsFixture : public MainMenuFixture {
protected:
    static constexpr const char* SETTINGS = "Panels/Settings/Panel/Card/";
    static constexpr const char* SIGN_IN = "SignIn/Card/";
    static std::string Settings(const std::string& rest) { return std::string(SETTINGS) + rest; }
    static std::string Page(const std::string& page, const std::string& rest) {
        return Settings(page + "/Content/" + rest);
    }
    static std::string SignIn(const std::string& rest) { return std::string(SIGN_IN) + rest; }

    // The menu's settings button, then the page's button ("Account", "Language", "Statistics",
    // "ContactUs", "Difficulty") when given.
    void OpenSettings(const std::string& page = "") {
        Tap("MainMenu/Settings");
        if (!page.empty()) Tap(Settings("Buttons/" + page));
    }
    // Focuses the field at `path` by a touch and types `text` into it.
    void TypeInto(const std::string& path, const std::string& text) {
        Tap(path);
        engine::SimulatedInput::Type(text);
        Runner().RunFrames(2);
    }
    engine::InputField* Field(const std::string& path) {
        engine::GameObject* o = At(path);
        return o ? o->GetComponent<engine::InputField>() : nullptr;
    }
    void PressBackKey() {
        engine::SimulatedInput::PressKey(engine::KeyCode::Escape);
        Runner().RunFrames(2);
    }

    Tessary::UI::SettingsView* SettingsPanel() { return FindComponent<Tessary::UI::SettingsView>(); }
    Tessary::UI::AuthorizationView* SignInPanel() { return FindComponent<Tessary::UI::AuthorizationView>(); }
    Tessary::UI::StatisticsView* StatisticsPage() { return FindComponent<Tessary::UI::StatisticsView>(); }
    Tessary::UI::AccountView* AccountPage() { return FindComponent<Tessary::UI::AccountView>(); }
};

}  // namespace testsupport
