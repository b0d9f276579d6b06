// The in-game options panel as a player meets it in the game scene: its two layouts, the
// confirmations by the table's phase, what each confirmed choice sends, and the sound setting.
#include "engine/ui/Widgets.h"
#include "foundation/serialization/SaverAndLoader.h"
#include "gameplay/GameState.h"
#include "scenes/table/SocialPanels.h"
#include "tests/scenes/SocialTableFixture.h"
#include "ui/table/ManagerControlView.h"
#include "ui/table/NavigateButtonsView.h"
#include "ui/table/UserControlView.h"

namespace {

using Tessary::Gameplay::GameState;
using Tessary::Server::RequestCode;

constexpr const char* PANEL = "Panels/Options/OptionsPanel";

// An empty rest gives a path that ends in a slash. BackWidth asks for the background itself that
// way, so the lookup has to accept the trailing slash.
std::string Part(const std::string& rest) { return std::string(PANEL) + "/Background/" + rest; }

class TableOptions : public testsupport::SocialTableFixture {
protected:
    // MainMenu is registered with an empty builder, so a confirmed leave or quit has a scene of
    // that name to load and nothing in it to set up.
    TableOptions() {
        Scenes().Register("MainMenu", [](engine::Scene&) {});
        Scenes().SceneLoaded.Add([this](const std::string& name) { loads.push_back(name); });
    }
    // The order matters: the multiplayer flag is set before the table is built, and the manager id
    // and the phase before the options button is tapped, so the panel opens with them in place.
    // The parameter hides the fixture's member of the same name, hence this->manager. A failed
    // ASSERT here returns from Open only; the calling test goes on.
    void Open(bool privateRoom, int manager, GameState state, bool multiplayer = true) {
        manager_ = manager;
        this->manager->IsMultiplayer = multiplayer;
        OpenTable(privateRoom);
        SeatFour();
        Table()->SetRoomManagerId(manager);
        Tessary::Gameplay::Prototype::GameState() = state;
        Tap("TableButtons/OptionsButton");
        ASSERT_TRUE(Shown(PANEL));
    }
    float BackWidth() const { return At(Part(""))->Transform().GetRect().Size().x; }
    float PlayerPartX() const { return At(Part("UserControl"))->Transform().anchoredPosition.x; }
    // A missing element and an inactive one, also one under a closed popup, both read as
    // "<hidden>", so a single string comparison checks visibility and text together.
    std::string PopupText(const std::string& element) const {
        auto* o = At("Popups/WarningPopup/Card/" + element);
        return o && o->ActiveInHierarchy() ? o->GetComponent<engine::Text>()->GetText() : "<hidden>";
    }
    std::string PopupButton(const std::string& button) const {
        auto* o = At("Popups/WarningPopup/Card/Buttons/" + button);
        return o && o->ActiveInHierarchy() ? o->FindChild("Text")->GetComponent<engine::Text>()->GetText() : "<hidden>";
    }
    // Looks for the exact characters in the saved text, without parsing it, so a space after the
    // colon would break the match. With nothing saved the default is an empty string and the
    // answer is false, the same as for a stored false.
    bool StoredSoundsOn() const {
        return Common::Serialization::SaverAndLoader::Load("Settings", "").find("\"IsSoundsOn\":true") != std::string::npos;
    }

    int manager_ = 0;
    std::vector<std::string> loads;
};

// The manager's layout needs three things at once: a multiplayer table, a private room and the
// local player as its manager, which is id 7 here. Each row but the plain ones drops one of them
// or changes the phase.
TEST_F(TableOptions, TheLayoutFollowsTheRoomAndTheManager) {
    struct Case {
        const char* name;
        bool privateRoom;
        int manager;
        GameState state;
        bool multiplayer;
        bool managerLayout;
        bool cancelGame;
        bool leaveRoom;
    };
    // CancelGame is expected in the Game and None phases and is missing only in PreGame. LeaveRoom
    // is for a player of a private multiplayer room who does not manage it; the single player row
    // is private too and still has none.
    const Case cases[] = {
        {"public room, its manager", false, 7, GameState::Game, true, false, false, false},
        {"private room, its manager in a game", true, 7, GameState::Game, true, true, true, false},
        {"private room, its manager waiting", true, 7, GameState::PreGame, true, true, false, false},
        {"private room, its manager before anything", true, 7, GameState::None, true, true, true, false},
        {"private room, a player", true, 21, GameState::Game, true, false, false, true},
        {"public room, a player", false, 21, GameState::Game, true, false, false, false},
        {"single player", true, 21, GameState::Game, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.privateRoom, c.manager, c.state, c.multiplayer);
        EXPECT_EQ(Shown(Part("ManagerControl")), c.managerLayout);
        EXPECT_EQ(Shown(Part("Back")), !c.managerLayout);
        // The manager's part takes room beside the player's: the background grows from 958 to 1500
        // and the player's part moves 350 to the right.
        EXPECT_FLOAT_EQ(BackWidth(), c.managerLayout ? 1500.0f : 958.0f);
        EXPECT_FLOAT_EQ(PlayerPartX(), c.managerLayout ? 350.0f : 0.0f);
        // The button sits inside ManagerControl, so its own rule can be seen only while that part
        // is shown.
        if (c.managerLayout) { EXPECT_EQ(Shown(Part("ManagerControl/Buttons/CancelGame")), c.cancelGame); }
        EXPECT_EQ(Shown(Part("UserControl/Buttons/LeaveRoom")), c.leaveRoom);
        EXPECT_TRUE(Shown(Part("UserControl/Buttons/Quit")));
        // At must find no object at all, which is stricter than an object that is hidden.
        EXPECT_FALSE(At(Part("UserControl/Buttons/Store"))) << "no store at the table yet";
        // Only the player's layout has a Back button to close the panel with. After a manager row
        // the panel is still open when the next Open sets up the table.
        if (!c.managerLayout) {
            Tap(Part("Back"));
            EXPECT_FALSE(Shown(PANEL));
        }
    }
}

TEST_F(TableOptions, ClosingTheRoomAsksByThePhase) {
    struct Case {
        GameState state;
        const char* title;
        const char* body;
        const char* confirm;
        const char* cancel;
        bool sends;
    };
    // During a game the popup only informs: a title and a single ID_BACK button in the Confirm
    // place, which sends nothing. Before the game it is a real question with both buttons. With no
    // phase the press opens no popup.
    const Case cases[] = {
        {GameState::Game, "ID_TERMINATE_GAME_TITLE", nullptr, "ID_BACK", nullptr, false},
        {GameState::PreGame, "ID_TERMINATE_PREGAME_TITLE", "ID_TERMINATE_PREGAME_BODY", "ID_YES", "ID_NO", true},
        {GameState::None, nullptr, nullptr, nullptr, nullptr, false},
    };
    // A null id becomes the same "<hidden>" that PopupText and PopupButton return, so a null in
    // the table demands that the element is not visible.
    auto text = [this](const char* id) { return id ? Tr(id) : std::string("<hidden>"); };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        Open(true, 7, c.state);
        // Drops whatever opening the table has sent, so the check after Cancel sees only what the
        // popup causes.
        server->sent.clear();
        Tap(Part("ManagerControl/Buttons/CloseRoom"));
        if (!c.title) {
            EXPECT_FALSE(Shown("Popups/WarningPopup"));
            continue;
        }
        EXPECT_EQ(PopupText("Title"), text(c.title));
        EXPECT_EQ(PopupText("Body"), text(c.body));
        EXPECT_EQ(PopupButton("Confirm"), text(c.confirm));
        EXPECT_EQ(PopupButton("Cancel"), text(c.cancel));
        // Cancel is tried first and must send nothing. It closes the question, so the button is
        // pressed again to bring up the popup that Confirm answers below.
        if (c.cancel) {
            Tap("Popups/WarningPopup/Card/Buttons/Cancel");
            EXPECT_TRUE(server->sent.empty());
            Tap(Part("ManagerControl/Buttons/CloseRoom"));
        }
        Tap("Popups/WarningPopup/Card/Buttons/Confirm");
        EXPECT_FALSE(Shown("Popups/WarningPopup"));
        // A list with one empty string means exactly one request with an empty payload; an empty
        // list means no such request.
        EXPECT_EQ(Sent(RequestCode::terminateRoom), c.sends ? std::vector<std::string>{""} : std::vector<std::string>{});
    }
}

TEST_F(TableOptions, CancellingTheGameAsksThenSendsAndWaits) {
    Open(true, 7, GameState::Game);
    Tap(Part("ManagerControl/Buttons/CancelGame"));
    EXPECT_EQ(PopupText("Title"), Tr("ID_CANCEL_MANAGER_TITLE"));
    EXPECT_EQ(PopupText("Body"), Tr("ID_CANCEL_MANAGER_BODY"));
    Tap("Popups/WarningPopup/Card/Buttons/Cancel");
    EXPECT_TRUE(Sent(RequestCode::confirmCancelGame).empty());
    // Declining leaves the panel open, which the second tap on CancelGame depends on.
    EXPECT_TRUE(Shown(Part("ManagerControl")));
    Tap(Part("ManagerControl/Buttons/CancelGame"));
    Tap("Popups/WarningPopup/Card/Buttons/Confirm");
    EXPECT_EQ(Sent(RequestCode::confirmCancelGame), std::vector<std::string>{""});
    // Confirming also takes the manager's controls away, unlike Cancel above.
    EXPECT_FALSE(Shown(Part("ManagerControl")));
    EXPECT_FALSE(Shown("Popups/WarningPopup"));
}

TEST_F(TableOptions, LeavingAndQuittingAskThenGoToTheMainMenu) {
    struct Case {
        const char* button;
        const char* title;
        RequestCode sent;
    };
    // The request codes do not follow the button names: LeaveRoom sends removeRoom, while Quit
    // sends leaveRoom.
    const Case cases[] = {{"LeaveRoom", "ID_LEAVE_PLAYER_TITLE", RequestCode::removeRoom},
                          {"Quit", "ID_QUIT_PLAYER_TITLE", RequestCode::leaveRoom}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        loads.clear();
        // Id 21 in a private room gives the layout in which both buttons are visible.
        Open(true, 21, GameState::Game);
        server->sent.clear();
        Tap(Part(std::string("UserControl/Buttons/") + c.button));
        EXPECT_EQ(PopupText("Title"), Tr(c.title));
        Tap("Popups/WarningPopup/Card/Buttons/Cancel");
        EXPECT_TRUE(server->sent.empty());
        Tap(Part(std::string("UserControl/Buttons/") + c.button));
        Tap("Popups/WarningPopup/Card/Buttons/Confirm");
        // The size is asserted before sent[0] is read, and it also shows that no second request
        // went out with the first.
        ASSERT_EQ(server->sent.size(), 1u);
        EXPECT_EQ(server->sent[0].code, c.sent);
        EXPECT_EQ(server->sent[0].data, "");
        // The scene does not have to change within the tap itself, so the runner is stepped until
        // MainMenu is active.
        EXPECT_TRUE(Runner().RunUntil([&] { return Scenes().ActiveSceneName() == "MainMenu"; }, 30));
    }
}

TEST_F(TableOptions, EveryPressOfTheSoundButtonSwitchesTheStoredSetting) {
    for (bool stored : {true, false}) {
        SCOPED_TRACE(stored);
        // Set before Open, because the panel picks its icon from the setting when it opens.
        manager->ApplicationSettings()->IsSoundsOn = stored;
        Open(false, 21, GameState::Game);
        EXPECT_EQ(Shown(Part("UserControl/Buttons/Sound/SoundOn")), stored);
        EXPECT_EQ(Shown(Part("UserControl/Buttons/Sound/SoundOff")), !stored);
        EXPECT_EQ(StoredSoundsOn(), stored) << "opening writes the setting back";
        // Three presses show a toggle and not a one-way switch. Starting from true the setting
        // goes false, true, false; starting from false it goes true, false, true.
        for (bool expected : {!stored, stored, !stored}) {
            // The visible icon shows the present state, so reaching true means tapping SoundOff
            // and reaching false means tapping SoundOn.
            Tap(Part(expected ? "UserControl/Buttons/Sound/SoundOff" : "UserControl/Buttons/Sound/SoundOn"));
            EXPECT_EQ(manager->ApplicationSettings()->IsSoundsOn, expected);
            EXPECT_EQ(StoredSoundsOn(), expected);
            EXPECT_EQ(Shown(Part("UserControl/Buttons/Sound/SoundOn")), expected);
        }
    }
}

TEST_F(TableOptions, TheRulesOpenFromThePanelAndShowBothGames) {
    Open(false, 21, GameState::Game);
    Tap(Part("UserControl/Buttons/Rules"));
    ASSERT_TRUE(Shown("Panels/GameRules"));
    for (const char* id : {"ID_GAME_TYPE_101", "ID_RULES_101", "ID_GAME_TYPE_TELEPHONE", "ID_RULES_TELEPHONE"})
        EXPECT_TRUE(ShowsText(Tr(id))) << id;
    Tap("Panels/GameRules/Card/Close");
    EXPECT_FALSE(Shown("Panels/GameRules"));
    // The rules open over the options panel, and closing them leaves it open.
    EXPECT_TRUE(Shown(PANEL));
}

// The store button's rule, on a scene of its own (the table has no store yet): hidden for a
// player who is not signed in, in the player's layout.
TEST_F(TableOptions, TheStoreButtonIsHiddenFromAPlayerWhoIsNotSignedIn) {
    // The scene is registered and loaded anew for each value, with the sign-in flag set before the
    // panel is built.
    for (bool signedIn : {false, true}) {
        SCOPED_TRACE(signedIn);
        manager->PlayerAccount()->Authenticated = signedIn;
        Scenes().Register("StoreRuleTest", [](engine::Scene&) {
            engine::GameObject* canvas = engine::Widgets::MakeCanvas("GameCanvas");
            scenes::table::OptionsPanel(canvas, nullptr, nullptr, nullptr, true)->GetGameObject().SetName("Options");
        });
        Scenes().LoadScene("StoreRuleTest");
        Runner().Step();
        auto* panel = engine::GameObject::Find("GameCanvas")->GetComponentInChildren<Tessary::UI::NavigateButtonsView>(true);
        // Show(true) selects the manager's layout, where the button stays visible whether or not
        // the player is signed in.
        panel->Show(true);
        Runner().Step();
        EXPECT_TRUE(Shown("Options/Background/UserControl/Buttons/Store")) << "the manager's layout leaves it";
        // The same panel is switched to the player's layout without a reload, so a player who is
        // not signed in must lose a button that was visible a moment ago.
        panel->Show(false);
        Runner().Step();
        EXPECT_EQ(Shown("Options/Background/UserControl/Buttons/Store"), signedIn);
    }
}

}  // namespace
