#pragma once

#include "engine/ui/InputField.h"
#include "foundation/gui/IDisplayer.h"
#include "platform/net/TlsTrust.h"
#include "server/commands/RestAddress.h"
#include "server/link/GoConnector.h"
#include "server/signin/AuthorizationState.h"
#include "tests/scenes/MainMenuFixture.h"
#include "ui/lobby/account/AccountView.h"
#include "ui/lobby/settings/SettingsView.h"
#include "ui/lobby/signin/AuthorizationView.h"
#include "ui/lobby/statistics/StatisticsView.h"
#include "tools/testserver/src/AccountService.h"
#include "tools/testserver/src/TestServer.h"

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

// The same with the test server's account service on loopback (TLS for the sign-in routes, plain
// HTTP for the password reset) behind the REST calls; the game server stays a recording facade.
class SignInFixture : public SettingsFixture {
protected:
    SignInFixture() {
        testServer.Start();
        accounts = testserver::AccountService::Install(testServer);
        Tessary::Server::GoConnector::IP() = testServer.TlsAddress();
        platform::TlsTrust::SetExtraCaFile(testServer.CaFile());
        Tessary::Server::Commands::RestAddress::SetAdminServer("http://127.0.0.1:" + std::to_string(testServer.AdminPort()));
    }
    ~SignInFixture() override {
        testServer.Stop();
        platform::TlsTrust::SetExtraCaFile("");
    }
    // Shows the panel for a sign-in flow no screen waits for, as a screen shows it.
    void ShowPanel(Tessary::Application::Install::States::AuthorizationState::ErrorHandler onError = nullptr) {
        state = std::make_shared<Tessary::Application::Install::States::AuthorizationState>(std::move(onError));
        data = std::make_shared<Tessary::UI::AuthorizationViewData>(state);
        Container::ContainerManager::Get<Common::GUI::IDisplayer>()->Display(data);
        state->OnEnterState();
        Runner().RunFrames(2);
    }

    testserver::TestServer testServer;
    std::shared_ptr<testserver::AccountService> accounts;
    std::shared_ptr<Tessary::Application::Install::States::AuthorizationState> state;
    std::shared_ptr<Tessary::UI::AuthorizationViewData> data;
};

}  // namespace testsupport
