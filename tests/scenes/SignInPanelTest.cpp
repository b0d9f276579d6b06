// The sign-in panel in the main-menu scene, driven by taps, with the test server's account service
// behind the REST calls: what each part checks and sends, the shakes, the 3 s of a validation
// message, the password reset's steps, and what hiding and the back button leave behind.
#include "application/scenes/SceneLoadingView.h"
#include "tests/scenes/SettingsFixture.h"

#include <cmath>

namespace {

using Tessary::Application::Install::States::AuthorizationState;
using Tessary::UI::AuthorizationView;
using Tessary::UI::ForgotPasswordState;

// Every test starts with the menu open and the sign-in panel shown over it. The helpers press a
// button and measure how its fields shake, or read what the panel and the account service ended up
// with.
class SignInPanelTest : public testsupport::SignInFixture {
protected:
    SignInPanelTest() {
        OpenMenu();
        ShowPanel();
    }
    // How far each of `fields` swung from its rest scale over the next 0.2 s, frame by frame.
    std::vector<float> Swings(const std::vector<std::string>& fields) {
        // Keeps the largest distance from scale 1 for each field, on either the x or the y axis.
        // Twelve frames at 60 a second make the 0.2 s.
        std::vector<float> most(fields.size(), 0.0f);
        for (int frame = 0; frame < 12; ++frame) {
            for (std::size_t i = 0; i < fields.size(); ++i) {
                // Read before the step, so the first sample is the scale at the press itself,
                // before a frame has run.
                glm::vec3 scale = At(fields[i])->Transform().localScale;
                most[i] = std::max({most[i], std::abs(scale.x - 1.0f), std::abs(scale.y - 1.0f)});
            }
            Runner().Step();
        }
        return most;
    }
    // Taps the button at `path` and keeps the swings of `fields` from the press on.
    std::vector<float> TapAndWatch(const std::string& path, const std::vector<std::string>& fields) {
        Runner().Step();
        // Swings follows at once, so the frames that handle the click are among those measured and
        // the start of a shake is not missed.
        engine::SimulatedInput::ClickOn(*At(path));
        return Swings(fields);
    }
    std::string Error() { return TextAt(SignIn("ErrorText")); }
    // True once the account service has recorded a request; the validation test wants it false.
    bool Restful() const { return !accounts->Requests().empty(); }
};

// ---- validation ----

struct ValidationCase {
    const char* name;
    // Part to open ("Login", "Registration", "Reset"), then (field, text) to type.
    const char* part;
    // Typed in this order. "ResetEmail" is not a path but a mark that the test handles apart.
    std::vector<std::pair<const char*, const char*>> typed;
    const char* message;
    // The field that must shake.
    const char* shaken;
};

class Validation : public SignInPanelTest, public ::testing::WithParamInterface<ValidationCase> {};

// Full scene paths, because the test compares them with "SignIn/Card/" followed by the case's
// shaken field.
const std::vector<std::string> LOGIN_FIELDS{"SignIn/Card/Login/Email", "SignIn/Card/Login/Password"};
const std::vector<std::string> REGISTRATION_FIELDS{"SignIn/Card/Registration/Form/Name", "SignIn/Card/Registration/Form/Email",
                                                   "SignIn/Card/Registration/Form/Password"};

// Opens the case's part, types its texts, presses the part's button and watches all of its fields.
// Exactly one may move, the panel must show the message, and no request may leave.
TEST_P(Validation, AnInvalidFieldShakesShowsItsMessageAndNothingIsSent) {
    const auto& c = GetParam();
    std::string part = c.part;
    std::vector<std::string> fields;
    std::string button;
    if (part == "Login") {
        Tap(SignIn("LoginChoice"));
        fields = LOGIN_FIELDS;
        button = SignIn("Login/SignIn");
    } else if (part == "Registration") {
        Tap(SignIn("RegistrationChoice"));
        fields = REGISTRATION_FIELDS;
        button = SignIn("Registration/Form/Register");
    } else {
        // The reset is reached from the sign-in part, so that has to be opened first.
        Tap(SignIn("LoginChoice"));
        Tap(SignIn("Login/ForgotPassword"));
        fields = {"SignIn/Card/ForgotPassword/EnterEmail/Email"};
        button = SignIn("ForgotPassword/EnterEmail/Next");
    }
    for (const auto& [field, text] : c.typed) {
        if (std::string(field) == "ResetEmail") {
            // The reset's field, typed in and left: it says nothing about the sign-in's own field.
            Tap(SignIn("Login/ForgotPassword"));
            TypeInto(SignIn("ForgotPassword/EnterEmail/Email"), text);
            // Goes back with the address still in the reset's field, so a check that read the
            // wrong field would find a valid address.
            Tap(SignIn("ForgotPassword/EnterEmail/Back"));
            continue;
        }
        TypeInto(SignIn(field), text);
    }
    auto swings = TapAndWatch(button, fields);
    EXPECT_EQ(Error(), c.message);
    // The same message must be in the data behind the panel; "<null>" makes an unset one readable
    // in a failure.
    EXPECT_EQ(data->ErrorMessage.value_or("<null>"), c.message);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        bool shaken = fields[i] == std::string("SignIn/Card/") + c.shaken;
        // The shaken field must leave its rest scale by more than half a percent. The others are
        // compared with exactly 0, since a scale that nothing touches stays precisely 1.
        if (shaken) EXPECT_GT(swings[i], 0.005f) << fields[i] << " shakes";
        else EXPECT_EQ(swings[i], 0.0f) << fields[i] << " stays still";
        // Read after the twelve measured frames, so this also demands that the shake is over
        // within 0.2 s.
        glm::vec3 rest = At(fields[i])->Transform().localScale;
        EXPECT_NEAR(rest.x, 1.0f, 1e-5f) << fields[i] << " is back at rest";
        EXPECT_NEAR(rest.y, 1.0f, 1e-5f) << fields[i] << " is back at rest";
    }
    EXPECT_FALSE(Restful()) << "nothing went to the account service";
    // A second count, taken at the test server itself, beside the account service's own record.
    EXPECT_EQ(testServer.Count("http"), 0);
    EXPECT_EQ(log.Errors(), 0);
}

// Each case has a single invalid field, the other fields of its part being filled in acceptably,
// so there is one message and one shaking field to expect.
INSTANTIATE_TEST_SUITE_P(
    Cases, Validation,
    ::testing::Values(
        ValidationCase{"SignInEmptyEmail", "Login", {{"Login/Password", "secret"}}, "Invalid email address", "Login/Email"},
        ValidationCase{"SignInEmailWithoutDomainDot", "Login", {{"Login/Email", "lena@example"}, {"Login/Password", "secret"}},
                       "Invalid email address", "Login/Email"},
        ValidationCase{"SignInEmailStartingWithADot", "Login", {{"Login/Email", ".lena@example.com"}, {"Login/Password", "x"}},
                       "Invalid email address", "Login/Email"},
        ValidationCase{"SignInEmptyPassword", "Login", {{"Login/Email", "lena@example.com"}}, "Invalid password", "Login/Password"},
        ValidationCase{"SignInEmptyEmailAfterAValidOneInTheResetField", "Login",
                       {{"ResetEmail", "lena@example.com"}, {"Login/Password", "secret"}}, "Invalid email address", "Login/Email"},
        ValidationCase{"RegistrationEmptyName", "Registration",
                       {{"Registration/Form/Email", "new@example.com"}, {"Registration/Form/Password", "secret"}},
                       "Invalid username", "Registration/Form/Name"},
        ValidationCase{"RegistrationInvalidEmail", "Registration",
                       {{"Registration/Form/Name", "Oksana"}, {"Registration/Form/Email", "new.example.com"},
                        {"Registration/Form/Password", "secret"}},
                       "Invalid email address", "Registration/Form/Email"},
        ValidationCase{"RegistrationEmptyPassword", "Registration",
                       {{"Registration/Form/Name", "Oksana"}, {"Registration/Form/Email", "new@example.com"}},
                       "Invalid password", "Registration/Form/Password"},
        ValidationCase{"ResetEmptyEmail", "Reset", {}, "Invalid email address", "ForgotPassword/EnterEmail/Email"},
        ValidationCase{"ResetInvalidEmail", "Reset", {{"ForgotPassword/EnterEmail/Email", "lena@@example.com"}},
                       "Invalid email address", "ForgotPassword/EnterEmail/Email"}),
    [](const auto& info) { return std::string(info.param.name); });

// Fills the registration part first without sending it, then signs in. A value kept in common by
// the two parts would show up in the request as the wrong password or as a name.
TEST_F(SignInPanelTest, EachPartSendsTheTextsOfItsOwnFieldsAndPasswordsAreMasked) {
    testserver::Account lena;
    lena.email = "lena@example.com";
    lena.password = "hunter2hunter2";
    lena.userName = "Lena";
    accounts->AddAccount(lena);
    Tap(SignIn("RegistrationChoice"));
    TypeInto(SignIn("Registration/Form/Name"), "Someone Else");
    TypeInto(SignIn("Registration/Form/Password"), "registration-password");
    Tap(SignIn("LoginChoice"));
    // A valid address in the wrong case passes.
    TypeInto(SignIn("Login/Email"), "LENA@Example.com");
    TypeInto(SignIn("Login/Password"), "hunter2hunter2");
    EXPECT_EQ(Field(SignIn("Login/Password"))->DisplayText(), "**************");
    // "registration-password" has 21 characters, and the mask shows one star for each.
    EXPECT_EQ(Field(SignIn("Registration/Form/Password"))->DisplayText(), std::string(21, '*'));
    // The text component is what gets drawn, so it is checked apart from the field's own
    // DisplayText.
    EXPECT_EQ(Field(SignIn("Login/Password"))->textComponent->GetText(), "**************");
    Tap(SignIn("Login/SignIn"));
    auto requests = accounts->Requests();
    // Stops the test unless there is exactly one request, since requests[0] is read below.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, testserver::AccountService::SIGN_IN_PATH);
    // The address goes out as typed. The service still finds the account, and the player's account
    // then holds the address as it was registered.
    EXPECT_EQ(requests[0].email, "LENA@Example.com");
    EXPECT_EQ(requests[0].status, 200) << "the sign-in's own password, not the one typed last";
    EXPECT_EQ(requests[0].userName, "") << "the sign-in part has no name field";
    EXPECT_EQ(manager->PlayerAccount()->Email(), "lena@example.com");
    EXPECT_EQ(log.Errors(), 0);
}

// ---- the 3 s of a validation message ----

struct MessageStep {
    double at;            // seconds after the first press
    const char* press;    // "password" (empty password), "email" (empty e-mail) or none
    const char* shown;    // the error line at that moment
};

// Each case is a time line that starts from a newly shown panel. The handler is pressed at set
// moments and the error line is read just before and just after it should clear.
TEST_F(SignInPanelTest, AValidationMessageStaysThreeSecondsFromItsFirstShowing) {
    const std::vector<std::vector<MessageStep>> cases{
        // Shown on the next frame, kept for 3 s, then cleared.
        {{0.0, "password", "Invalid password"}, {2.9, nullptr, "Invalid password"}, {3.1, nullptr, ""}},
        // The same message again does not restart the 3 s: it is not reported again.
        {{0.0, "password", "Invalid password"}, {1.5, "password", "Invalid password"}, {3.1, nullptr, ""}},
        // Another message restarts them.
        {{0.0, "password", "Invalid password"}, {1.5, "email", "Invalid email address"}, {4.4, nullptr, "Invalid email address"},
         {4.6, nullptr, ""}},
    };
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE("case " + std::to_string(k));
        ShowPanel();
        Tap(SignIn("LoginChoice"));
        double now = 0;
        for (const auto& step : cases[k]) {
            // Runs only the time still missing. After a press now is one frame ahead, so from 0.0
            // to 2.9 this runs 2.9 s less 1/60 s.
            Runner().RunSeconds(step.at - now);
            now = step.at;
            if (step.press) {
                // "password" pairs a valid address with an empty password. "email" leaves both
                // empty, and the e-mail message is expected: the address is checked before the
                // password.
                Field(SignIn("Login/Email"))->SetText(std::string(step.press) == "password" ? "lena@example.com" : "");
                Field(SignIn("Login/Password"))->SetText("");
                // Called directly, with a single frame after it, so the time passed is known
                // exactly; now is moved on by that frame.
                SignInPanel()->OnLoginUserButtonClicked();
                Runner().Step();
                now += 1.0 / 60.0;
            }
            EXPECT_EQ(Error(), step.shown) << "at " << step.at << " s";
        }
    }
}

// ---- the password reset ----

TEST_F(SignInPanelTest, ThePasswordResetStepsAndTheRequestWithTheAddressOnly) {
    auto* view = SignInPanel();
    auto shown = [&](const char* step) { return Shown(std::string("SignIn/Card/ForgotPassword/") + step); };
    struct Step {
        const char* tap;
        const char* typed;
        ForgotPasswordState state;
        bool root, enter, sent;
        // The number of requests sent since the start of the test, not in this step alone.
        int resets;
    };
    // The rows are one continuous walk, each starting where the last one ended. The refused
    // address keeps the step and sends nothing. After Sent/Back the second Next types nothing, so
    // the kept address must be sent again and the count goes from 1 to 2.
    const Step steps[] = {
        {nullptr, nullptr, ForgotPasswordState::None, false, false, false, 0},
        {"Login/ForgotPassword", nullptr, ForgotPasswordState::EnterEmail, true, true, false, 0},
        {"ForgotPassword/EnterEmail/Back", nullptr, ForgotPasswordState::None, false, false, false, 0},
        {"Login/ForgotPassword", nullptr, ForgotPasswordState::EnterEmail, true, true, false, 0},
        {"ForgotPassword/EnterEmail/Next", "not an address", ForgotPasswordState::EnterEmail, true, true, false, 0},
        {"ForgotPassword/EnterEmail/Next", "oksana@example.com", ForgotPasswordState::EmailVerified, true, false, true, 1},
        {"ForgotPassword/Sent/Back", nullptr, ForgotPasswordState::EnterEmail, true, true, false, 1},
        {"ForgotPassword/EnterEmail/Next", nullptr, ForgotPasswordState::EmailVerified, true, false, true, 2},
        {"ForgotPassword/Sent/Next", nullptr, ForgotPasswordState::None, false, false, false, 2},
    };
    Tap(SignIn("LoginChoice"));
    // Left in the sign-in field on purpose: the requests checked at the end must not carry it.
    TypeInto(SignIn("Login/Password"), "typed-before");
    for (const auto& step : steps) {
        SCOPED_TRACE(step.tap ? step.tap : "shown");
        if (step.typed) {
            // Emptied first, so the valid address replaces the refused text left by an earlier
            // row.
            Field(SignIn("ForgotPassword/EnterEmail/Email"))->SetText("");
            TypeInto(SignIn("ForgotPassword/EnterEmail/Email"), step.typed);
        }
        // Comes after the typing, because Next sends what the field holds. The first row taps
        // nothing and checks the state before the reset is opened.
        if (step.tap) Tap(SignIn(step.tap));
        EXPECT_EQ(view->ForgotState(), step.state);
        EXPECT_EQ(Shown("SignIn/Card/ForgotPassword"), step.root);
        EXPECT_EQ(shown("EnterEmail"), step.enter);
        EXPECT_EQ(shown("Sent"), step.sent);
        EXPECT_EQ(testServer.Count("http"), step.resets);
    }
    auto requests = accounts->Requests();
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& request : requests) {
        EXPECT_EQ(request.path, testserver::AccountService::RESET_PATH);
        // Checks the keys of the request and not just their values, so even an empty name or
        // password would fail.
        EXPECT_EQ(request.keys, std::vector<std::string>{"email"}) << "the address alone, no name or password";
        EXPECT_EQ(request.email, "oksana@example.com");
        EXPECT_FALSE(request.passwordGiven);
    }
    EXPECT_EQ(log.Errors(), 0);
}

// ---- hiding, the back button and the error handlers ----

TEST_F(SignInPanelTest, OneErrorHandlerPerShownFlowAndHidingRemovesItWithTheFieldListeners) {
    std::vector<std::string> screen;
    ShowPanel([&](AuthorizationState&, const std::string& e) { screen.push_back(e); });
    Tap(SignIn("LoginChoice"));
    TypeInto(SignIn("Login/Email"), "nobody@example.com");
    TypeInto(SignIn("Login/Password"), "wrong");
    Tap(SignIn("Login/SignIn"));
    // A second refusal in the same flow: had each attempt added its own handler, the count below
    // would be above 2 and the screen would have heard more than two errors.
    Tap(SignIn("Login/SignIn"));
    EXPECT_EQ(state->onError.Count(), 2u) << "the screen's and the panel's";
    EXPECT_EQ(Error(), "Wrong e-mail or password");
    EXPECT_EQ(screen.size(), 2u);

    Tap(SignIn("Back"));
    EXPECT_FALSE(Shown("SignIn"));
    // Only the screen's handler remains, since it belongs to the caller and not to the panel.
    EXPECT_EQ(state->onError.Count(), 1u) << "the panel's handler went with it";
    // Listeners left on any of the six fields would be joined by new ones at the next show, and
    // one change would then be handled twice.
    for (const char* field : {"Login/Email", "Login/Password", "Registration/Form/Name", "Registration/Form/Email",
                              "Registration/Form/Password", "ForgotPassword/EnterEmail/Email"})
        EXPECT_EQ(Field(SignIn(field))->OnValueChanged.Count(), 0u) << field;
    EXPECT_EQ(At(SignIn("Back"))->GetComponent<engine::Button>()->OnClick.Count(), 0u);
}

TEST_F(SignInPanelTest, TheBackButtonEndsTheFlowSoItTakesNoMoreErrorEnvelopes) {
    std::vector<std::string> screen;
    // Shown again with a handler of the test's own, which records each error that reaches the
    // flow.
    ShowPanel([&](AuthorizationState&, const std::string& e) { screen.push_back(e); });
    int completions = 0;
    // This event is reached through a static function and so is shared between flows. The back
    // button must leave it empty, without calling the handler: giving up is not completing.
    AuthorizationState::StateCompleteGlobal().Add([&] { ++completions; });
    // Put up beforehand, so the check after the tap proves that the back button takes it down.
    overlay->Show(Tessary::Application::LoadingType::Default);
    server->Deliver("error", "\"Room not found\"");
    EXPECT_EQ(screen, std::vector<std::string>{"Room not found"}) << "an entered flow takes them";

    Tap(SignIn("Back"));
    EXPECT_FALSE(OverlayShown());
    EXPECT_TRUE(AuthorizationState::StateCompleteGlobal().Empty());
    // The same envelope as before, so the only difference is that the flow has ended.
    server->Deliver("error", "\"Room not found\"");
    EXPECT_EQ(screen.size(), 1u) << "the abandoned flow no longer listens";
    EXPECT_EQ(completions, 0);
}

// Fills in the registration, leaves it and shows the panel again. Both the visible fields and the
// values kept behind them must be empty.
TEST_F(SignInPanelTest, ANewShowEmptiesTheFieldsClosesThePartsAndForgetsTheTypedValues) {
    Tap(SignIn("RegistrationChoice"));
    TypeInto(SignIn("Registration/Form/Name"), "Oksana");
    TypeInto(SignIn("Registration/Form/Email"), "oksana@example.com");
    TypeInto(SignIn("Registration/Form/Password"), "sunflower");
    Tap(SignIn("Back"));
    ShowPanel();
    EXPECT_FALSE(Shown(SignIn("Registration")));
    EXPECT_FALSE(Shown(SignIn("Login")));
    EXPECT_FALSE(Shown(SignIn("ForgotPassword")));
    EXPECT_TRUE(Shown(SignIn("LoginChoice")));
    for (const char* field : {"Registration/Form/Name", "Registration/Form/Email", "Registration/Form/Password"})
        EXPECT_EQ(Field(SignIn(field))->GetText(), "") << field;
    // The confirmation step signs in with the values kept: none are left of the earlier show.
    SignInPanel()->OnRegistrationCheckVerifyEmail();
    auto requests = accounts->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].email, "");
    EXPECT_FALSE(requests[0].passwordGiven);
}

// ---- the main menu's gate opens this panel ----

TEST_F(SignInPanelTest, TheMultiplayerGateOpensThePanelAndASignInByTapsOpensTheMultiplayerPanel) {
    // Closes the panel that the fixture opened, so the one seen below was opened by the menu.
    Tap(SignIn("Back"));
    testserver::Account lena;
    lena.email = "lena@example.com";
    lena.password = "hunter2hunter2";
    lena.userName = "Lena";
    int id = accounts->AddAccount(lena);
    // With the account not authenticated, the Multiplayer button leads to the sign-in first.
    manager->PlayerAccount()->Authenticated = false;
    Tap("MainMenu/MenuButtons/Multiplayer");
    ASSERT_TRUE(Shown("SignIn"));
    // The panel must hold the menu's own data object, because it is the menu that goes on to the
    // multiplayer panel after the sign-in.
    EXPECT_EQ(SignInPanel()->Shown(), menu->SignInData());
    Tap(SignIn("LoginChoice"));
    TypeInto(SignIn("Login/Email"), "lena@example.com");
    TypeInto(SignIn("Login/Password"), "hunter2hunter2");
    Tap(SignIn("Login/SignIn"));
    EXPECT_FALSE(Shown("SignIn"));
    EXPECT_TRUE(Shown(Mp("RoomTypeButtons")));
    // The id that the account service gave the new account must become the player's id.
    EXPECT_EQ(manager->PlayerAccount()->PlayerId(), id);
    // The sign-in drops the connection once, and the purchases request waits for it to return:
    // none before the report below, exactly one after.
    EXPECT_EQ(server->asyncDisconnects, 1);
    EXPECT_EQ(server->Count(Tessary::Server::RequestCode::purchasesRequest), 0) << "held for the reopened socket";
    server->ReportConnection(true);
    EXPECT_EQ(server->Count(Tessary::Server::RequestCode::purchasesRequest), 1);
    EXPECT_EQ(log.Errors(), 0);
}

}  // namespace
