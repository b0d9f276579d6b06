#pragma once

#include "application/scenes/SceneLoadingView.h"
#include "engine/input/SimulatedInput.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "server/account/ApplicationManager.h"
#include "tests/e2e/MainMenuEndToEndFixture.h"

#include <map>
#include <string>
#include <vector>

namespace testsupport {

// The whole client from start-up into the main menu against the test server over TLS, with taps
// on the settings and sign-in panels, and the record read per connection.
class SettingsEndToEnd : public MainMenuEndToEndFixture {
protected:
    static constexpr const char* SETTINGS = "Panels/Settings/Panel/Card/";

    SettingsEndToEnd() {
        StartClient();
        reached = RunUntil([&] { return MenuReady(); });
    }

    bool MenuReady() {
        auto* overlay = Service<Tessary::Application::SceneLoadingView>();
        return InMainMenu() && At("MainMenu/MenuButtons/Multiplayer") && overlay && !overlay->GetGameObject().ActiveSelf() &&
               Service<Tessary::Application::ApplicationManager>();
    }
    static std::string Settings(const std::string& rest) { return SETTINGS + rest; }
    static std::string Page(const std::string& page, const std::string& rest) { return Settings(page + "/Content/" + rest); }
    static std::string SignIn(const std::string& rest) { return "SignIn/Card/" + rest; }

    void OpenAccountPage() {
        Tap("MainMenu/Settings");
        Tap(Settings("Buttons/Account"));
    }
    void SignInOnTheAccountPage(const std::string& email, const std::string& password) {
        OpenAccountPage();
        Tap(Page("AccountPage", "SignIn"));
        Tap(SignIn("LoginChoice"));
        TypeInto(SignIn("Login/Email"), email);
        TypeInto(SignIn("Login/Password"), password);
        Tap(SignIn("Login/SignIn"));
    }
    Tessary::Application::ApplicationManager& Manager() { return *Service<Tessary::Application::ApplicationManager>(); }
    int PlayerId() { return Manager().PlayerAccount()->PlayerId(); }

    // The user whose token opened each client connection (the n-th accepted upgrade opened the
    // n-th connection).
    std::map<std::uint64_t, int> UsersOfClients() const {
        std::vector<int> users;
        std::map<std::uint64_t, int> userOf;
        auto record = server.Record();
        for (const auto& e : record)
            if (e.kind == "upgrade" && e.status == 101) users.push_back(e.userId);
        std::size_t opened = 0;
        for (const auto& e : record)
            if (e.kind == "open" && opened < users.size()) userOf[e.client] = users[opened++];
        return userOf;
    }
    // Where the record is now: later entries have a greater sequence number.
    std::uint64_t Mark() const {
        auto record = server.Record();
        return record.empty() ? 0 : record.back().seq;
    }
    // The story of `user`'s connections after `since`: "in <action> <data>", "out <action>
    // <data>", "close", pings left out.
    std::vector<std::string> StoryOf(int user, std::uint64_t since = 0) const {
        auto userOf = UsersOfClients();
        std::vector<std::string> story;
        for (const auto& e : server.Record()) {
            if (e.seq <= since) continue;
            auto found = userOf.find(e.client);
            if (found == userOf.end() || found->second != user) continue;
            if ((e.kind == "in" || e.kind == "out") && e.action != "ping" && e.action != "pong")
                story.push_back(e.kind + " " + e.action + " " + e.data);
            if (e.kind == "close") story.push_back("close");
        }
        return story;
    }

    // The record's entries of `kind` after `since`.
    std::vector<testserver::RecordEntry> EntriesSince(const std::string& kind, std::uint64_t since) const {
        std::vector<testserver::RecordEntry> out;
        for (const auto& e : Entries(kind))
            if (e.seq > since) out.push_back(e);
        return out;
    }

    bool reached = false;
};

}  // namespace testsupport
