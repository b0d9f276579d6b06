// The settings panel in the main-menu scene, driven by taps and the back key: which page shows,
// the account page for each kind of account with its sign-out and deletion, the contact form.
#include "application/launcher/ApplicationLauncher.h"
#include "engine/text/Unicode.h"
#include "tests/scenes/SettingsFixture.h"
#include "ui/lobby/settings/ContactUsView.h"

namespace {

using Tessary::UI::SettingsView;

// Every test starts with the menu open and the start-up steps replaced, so signing out can load
// its scene without running a real start-up. Scene loads are collected in loads from then on,
// which lets a test tell "nothing was loaded" from "exactly this scene was loaded". The tests act
// by taps, the back key or a direct handler call, then read the scene, the stub server's sent list
// and the log.
class SettingsPanelTest : public testsupport::SettingsFixture {
protected:
    SettingsPanelTest() {
        // The start-up scene that sign-out loads runs an installer that does nothing here.
        Tessary::Application::ApplicationLauncher::StatesFactory() = [] { return Tessary::Application::InstallStates{}; };
        Tessary::Application::ApplicationLauncher::SignInStep() = [](std::function<void()>) {};
        OpenMenu();
        // Subscribed after OpenMenu, so a load that opening the menu has already finished is not
        // in the list.
        loaded = Scenes().SceneLoaded.Add([this](const std::string& name) { loads.push_back(name); });
    }
    std::string Header() { return TextAt(Settings("Header")); }
    // Looks at the page's Content child and not at the page object itself, so a page counts as
    // shown only when its content is.
    bool PageShown(const std::string& page) { return Shown(Settings(page + "/Content")); }

    std::vector<std::string> loads;
    // Declared after loads and so destroyed before it: the handler behind this connection pushes
    // into that vector.
    engine::ScopedConnection loaded;
};

// ---- the back key ----

struct BackCase {
    const char* name;
    const char* opened;  // the page opened before the key, "" for the buttons page, nullptr: closed
    bool panelAfter;
    bool buttonsAfter;
    // nullptr skips the header check, as in the two cases that end with the panel closed.
    const char* headerAfter;  // a text id
};

class BackKey : public SettingsPanelTest, public ::testing::WithParamInterface<BackCase> {};

// Runs the same expectations twice, first for the key and then for the button, because both must
// step back in the same way. Leaving a page leads to the buttons page; leaving the buttons page
// closes the panel.
TEST_P(BackKey, StepsBackOnePage) {
    const auto& c = GetParam();
    // "" still opens the panel, while nullptr skips the call and leaves it closed, so the two must
    // not be swapped in a case.
    if (c.opened) OpenSettings(c.opened);
    for (bool byButton : {false, true}) {
        SCOPED_TRACE(byButton ? "the back button" : "the back key");
        if (byButton) {
            if (!c.opened) break;  // a closed panel shows no button
            // The first pass may have left the panel open on the buttons page. Hiding and
            // reopening gives the button the same starting point that the key had.
            SettingsPanel()->Hide();
            OpenSettings(c.opened);
            Tap(Settings("Back"));
        } else {
            PressBackKey();
        }
        EXPECT_EQ(Shown("Panels/Settings/Panel"), c.panelAfter);
        EXPECT_EQ(SettingsPanel()->CurrentState(), c.panelAfter ? SettingsView::ViewState::SettingsView : SettingsView::ViewState::Hided);
        EXPECT_EQ(Shown(Settings("Buttons")), c.buttonsAfter);
        // Checks all five pages and not just the one opened, so a step back that lands on another
        // page fails too.
        for (const char* page : {"AccountPage", "LanguagePage", "StatisticsPage", "ContactPage", "DifficultyPage"})
            EXPECT_FALSE(PageShown(page)) << page;
        if (c.headerAfter) { EXPECT_EQ(Header(), Tr(c.headerAfter)); }
    }
    EXPECT_EQ(log.Errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, BackKey,
                         ::testing::Values(BackCase{"AccountOpen", "Account", true, true, "ID_SETTINGS"},
                                           BackCase{"LanguageOpen", "Language", true, true, "ID_SETTINGS"},
                                           BackCase{"StatisticsOpen", "Statistics", true, true, "ID_SETTINGS"},
                                           BackCase{"ContactOpen", "ContactUs", true, true, "ID_SETTINGS"},
                                           BackCase{"DifficultyOpen", "Difficulty", true, true, "ID_SETTINGS"},
                                           BackCase{"ButtonsPage", "", false, false, nullptr},
                                           BackCase{"Closed", nullptr, false, false, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

// Follows one panel through two key presses in a row, account page to buttons page to closed,
// where the BackKey cases press once from each start.
TEST_F(SettingsPanelTest, ASecondBackKeyClosesThePanelAndAPageWithoutChildrenCountsAsClosed) {
    OpenSettings("Account");
    EXPECT_EQ(Header(), Tr("ID_ACCOUNT"));
    PressBackKey();
    EXPECT_TRUE(Shown(Settings("Buttons")));
    PressBackKey();
    EXPECT_FALSE(Shown("Panels/Settings/Panel"));
    OpenSettings();
    // A fresh open is compared with ID_MAINMENU_105, while the BackKey cases expect ID_SETTINGS
    // after a step back: the header of the same page is checked against two text ids.
    EXPECT_EQ(Header(), Tr("ID_MAINMENU_105"));

    // This object is created with nothing below it, so IsOpen has no child to look at and must
    // answer false.
    auto* bare = engine::GameObject::Create("Bare")->AddComponent<Common::GUI::BaseViewer>();
    EXPECT_FALSE(SettingsView::IsOpen(*bare));
}

// ---- the account page ----

struct AccountCase {
    const char* name;
    bool authenticated;
    bool guest;
    const char* email;
    // Which of the three buttons the page must show; remove stands for DeleteAccount.
    bool signIn, signOut, remove;
    const char* emailText;
    const char* passwordText;
};

class AccountPage : public SettingsPanelTest, public ::testing::WithParamInterface<AccountCase> {};

// The account is set up before the page opens, so the test does not depend on an open page
// following later changes.
TEST_P(AccountPage, ShowsTheAccountAndTheButtonsThatFitIt) {
    const auto& c = GetParam();
    auto account = manager->PlayerAccount();
    account->Authenticated = c.authenticated;
    account->IsGuest = c.guest;
    // Without an e-mail in the case the account keeps what the fixture gave it, and the page must
    // then say "None".
    if (c.email) account->SetEmail(std::string(c.email));
    OpenSettings("Account");
    EXPECT_EQ(TextAt(Page("AccountPage", "UserName")), "Tester");
    EXPECT_EQ(TextAt(Page("AccountPage", "Email")), c.emailText);
    EXPECT_EQ(TextAt(Page("AccountPage", "Password")), c.passwordText);
    EXPECT_EQ(Shown(Page("AccountPage", "SignIn")), c.signIn);
    EXPECT_EQ(Shown(Page("AccountPage", "SignOut")), c.signOut);
    EXPECT_EQ(Shown(Page("AccountPage", "DeleteAccount")), c.remove);
}

// The guest is authenticated and still gets the sign-in button, with no sign-out or deletion:
// being authenticated is not enough for those two. The e-mail case expects a masked password
// although the test sets none.
INSTANTIATE_TEST_SUITE_P(
    Cases, AccountPage,
    ::testing::Values(AccountCase{"NotSignedIn", false, false, nullptr, true, false, false, "None", "None"},
                      AccountCase{"Guest", true, true, nullptr, true, false, false, "None", "None"},
                      AccountCase{"EmailAccount", true, false, "lena@example.com", false, true, true, "lena@example.com",
                                  "***********"}),
    [](const auto& info) { return std::string(info.param.name); });

// Opens the account page for an account with an e-mail, the kind that is offered sign-out and
// deletion. The account is changed before OpenSettings, so those buttons are there for the taps.
class EmailAccountPage : public SettingsPanelTest {
protected:
    EmailAccountPage() {
        auto account = manager->PlayerAccount();
        account->IsGuest = false;
        account->SetEmail(std::string("lena@example.com"));
        OpenSettings("Account");
    }
    // Gives the request codes as names, in the order sent, so one comparison pins both the content
    // and the order, and a failure prints readable names.
    std::vector<std::string> Codes() const {
        std::vector<std::string> out;
        for (const auto& s : server->sent) out.push_back(Common::Serialization::EnumToString(s.code));
        return out;
    }
};

TEST_F(EmailAccountPage, DeletionAsksFirstAndNoLeavesEverythingAsItWas) {
    // Drops whatever opening the menu and the page sent, so that what the list holds afterwards
    // comes from the taps.
    server->sent.clear();
    Tap(Page("AccountPage", "DeleteAccount"));
    EXPECT_TRUE(Shown(Page("AccountPage", "DeleteConfirmation")));
    EXPECT_EQ(TextAt(Page("AccountPage", "DeleteConfirmation/Box/Question")), Tr("ID_DELETE_CONFIRM"));
    EXPECT_TRUE(server->sent.empty()) << "nothing before the answer";
    Tap(Page("AccountPage", "DeleteConfirmation/Box/No"));
    EXPECT_FALSE(Shown(Page("AccountPage", "DeleteConfirmation")));
    // Five frames give a late request or scene load time to appear before the checks that there is
    // none.
    Runner().RunFrames(5);
    EXPECT_TRUE(server->sent.empty());
    EXPECT_TRUE(manager->PlayerAccount()->Authenticated);
    EXPECT_TRUE(loads.empty());
}

TEST_F(EmailAccountPage, YesDeletesTheAccountThroughTheMenu) {
    server->sent.clear();
    Tap(Page("AccountPage", "DeleteAccount"));
    Tap(Page("AccountPage", "DeleteConfirmation/Box/Yes"));
    // Stops the test here if nothing was sent, since sent[0] is read below.
    ASSERT_FALSE(server->sent.empty());
    EXPECT_EQ(Codes(), std::vector<std::string>{"deleteUser"});
    // Only the id is filled in. The name and the e-mail go as null although the account has an
    // e-mail.
    EXPECT_EQ(server->sent[0].data, R"({"id":7,"userType":null,"coins":0,"userName":null,"email":null,"password":null,"score":0,"accessToken":null})");
    EXPECT_EQ(server->disconnects, 1);
    Runner().RunFrames(5);
    // Compared as a whole list, so a second load would fail as well.
    EXPECT_EQ(loads, std::vector<std::string>{"ApplicationInstaller"});
}

TEST_F(EmailAccountPage, SignOutGoesThroughTheMenu) {
    server->sent.clear();
    Tap(Page("AccountPage", "SignOut"));
    EXPECT_EQ(Codes(), std::vector<std::string>{"logoutUser"});
    // Sign-out sends the bare player id, where deletion sends a user object around the same 7.
    EXPECT_EQ(server->sent[0].data, "7");
    Runner().RunFrames(5);
    EXPECT_EQ(loads, std::vector<std::string>{"ApplicationInstaller"});
}

// Plays the server's answers straight into the authorization state: first a refusal, then a login.
// The login must drop the connection, hold its requests until the socket is back, and then reload
// the menu.
TEST_F(SettingsPanelTest, SigningInOnTheAccountPageReloadsTheMenuAndSendsOnTheReopenedConnection) {
    OpenSettings("Account");
    server->sent.clear();
    Tap(Page("AccountPage", "SignIn"));
    ASSERT_TRUE(Shown("SignIn"));
    auto data = AccountPage()->SignInData();
    ASSERT_NE(data, nullptr);
    // Compares pointers: the panel must work on the very data object the page made, or answers
    // given to that object would not reach the panel.
    EXPECT_EQ(SignInPanel()->Shown(), data);

    // A refused attempt is routine: a warning, not an error.
    data->authorizationState->OnMessageGot("error", "\"Wrong e-mail or password\"");
    // The payload is a JSON string, and the log is searched for its text without the quotes.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Wrong e-mail or password"), 1);
    EXPECT_EQ(log.Errors(), 0);

    data->authorizationState->OnMessageGot(
        "loginUser", R"({"id":21,"userName":"Lena","coins":700,"email":"lena@example.com","accessToken":"t-21"})");
    EXPECT_TRUE(server->sent.empty()) << "held for the socket that reopens with the new token";
    EXPECT_EQ(server->asyncDisconnects, 1);
    // Plays the reopening of the socket, which releases the held requests in the order checked
    // below.
    server->ReportConnection(true);
    std::vector<std::string> codes;
    for (const auto& s : server->sent) codes.push_back(Common::Serialization::EnumToString(s.code));
    EXPECT_EQ(codes, (std::vector<std::string>{"purchasesRequest", "balanceRequest"}));
    ASSERT_TRUE(Runner().RunUntil([&] { return !loads.empty(); }));
    EXPECT_EQ(loads, std::vector<std::string>{"MainMenu"});
}

TEST_F(SettingsPanelTest, TheAccountPagesSignInHidesTheLoadingOverlay) {
    OpenSettings("Account");
    overlay->Show(Tessary::Application::LoadingType::Default);
    // Calls the handler directly, so the outcome does not hang on whether a tap gets through the
    // overlay.
    AccountPage()->OnAuthentificateButtonClicked();
    EXPECT_FALSE(OverlayShown());
    EXPECT_TRUE(Shown("SignIn"));
}

TEST_F(SettingsPanelTest, WithoutAnApplicationManagerTheSignInButtonDoesNothing) {
    OpenSettings("Account");
    // Removed only after the page has opened, so the page is set up with a manager and just the
    // tap meets the missing one.
    Container::ContainerManager::Remove<Tessary::Application::ApplicationManager>();
    Tap(Page("AccountPage", "SignIn"));
    EXPECT_FALSE(Shown("SignIn"));
    EXPECT_EQ(AccountPage()->SignInData(), nullptr);
}

// ---- the contact form ----

TEST_F(SettingsPanelTest, TheContactFormLogsOneLineAndEmptiesTheField) {
    OpenSettings("ContactUs");
    // Remembers the count, so the last check covers all three cases together.
    std::size_t sent = server->sent.size();
    const std::string field = Page("ContactPage", "Message");
    struct Case {
        const char* name;
        std::string typed;
        std::string logged;  // "" for nothing
        std::string left;    // the field afterwards
    };
    // Blank text logs nothing and stays in the field as typed. Real text is logged with its line
    // break written as a backslash and an n, and the field is emptied.
    const Case cases[] = {
        {"blank", "  \n\t ", "", "  \n\t "},
        {"nothing", "", "", ""},
        {"two lines", "The board froze\nafter my move", "The board froze\\nafter my move", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Field(field)->SetText(c.typed);
        // The log keeps lines from earlier cases, so each case counts the difference. The search
        // by prefix also finds lines with a message after it.
        int before = log.Count(engine::LogLevel::Info, Tessary::UI::ContactUsView::SENT_LOG);
        Tap(Page("ContactPage", "Send"));
        int lines = log.Count(engine::LogLevel::Info, Tessary::UI::ContactUsView::SENT_LOG) - before;
        EXPECT_EQ(lines, c.logged.empty() ? 0 : 1);
        if (!c.logged.empty()) {
            EXPECT_EQ(log.Count(engine::LogLevel::Info, std::string(Tessary::UI::ContactUsView::SENT_LOG) + c.logged), 1);
        }
        EXPECT_EQ(Field(field)->GetText(), c.left);
    }
    EXPECT_EQ(server->sent.size(), sent) << "nothing is sent anywhere";
}

TEST_F(SettingsPanelTest, AContactMessageIsAtMostAThousandCharactersOnOneLine) {
    OpenSettings("ContactUs");
    // The tap puts the focus in the field; the simulated typing below names no target.
    Tap(Page("ContactPage", "Message"));
    std::string typed;
    // This letter takes two bytes in UTF-8, so 1000 of them are 2000 bytes. A limit counted in
    // bytes would give another length here.
    for (int i = 0; i < 1200; ++i) typed += "щ";
    engine::SimulatedInput::Type(typed);
    Runner().RunFrames(2);
    EXPECT_EQ(engine::Unicode::Length(Field(Page("ContactPage", "Message"))->GetText()), 1000u);

    // LogLine must cut by itself, without the field's limit: of 1200 letters, a line break and
    // "end", only the first 1000 letters remain.
    std::string line = Tessary::UI::ContactUsView::LogLine(typed + "\r\nend");
    EXPECT_EQ(line, std::string(Tessary::UI::ContactUsView::SENT_LOG) + engine::Unicode::Substring(typed, 0, 1000));
    // A carriage return and a line feed are each escaped, so the four characters become six.
    EXPECT_EQ(Tessary::UI::ContactUsView::LogLine("a\r\nb"), std::string(Tessary::UI::ContactUsView::SENT_LOG) + "a\\r\\nb");
}

}  // namespace
