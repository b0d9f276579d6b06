// The settings panel, its pages and the sign-in panel as a player sees them, in English, Russian
// and Ukrainian, at two window shapes: pictures for people to look at, and checks that every shown
// text is the language's and fits its box.
#include "engine/runtime/Screenshot.h"
#include "foundation/gui/IDisplayer.h"
#include "platform/net/TlsTrust.h"
#include "server/commands/RestAddress.h"
#include "server/link/GoConnector.h"
#include "server/signin/AuthorizationState.h"
#include "tests/scenes/SettingsFixture.h"
#include "tools/testserver/src/AccountService.h"
#include "tools/testserver/src/TestServer.h"

#include <filesystem>

namespace {

using Tessary::Application::Install::States::AuthorizationState;
using Tessary::UI::AuthorizationViewData;

// Figures as the game server answers them: the player, then each of three top players.
const char* OWN_STATS =
    R"({"userId":7,"statsFilter":"Type_101_2p","gameUserAmount":2,"User":{"id":7,"userName":"Tester","score":2444},)"
    R"("topPlayers":[{"id":1003,"userName":"Marat","score":4820},{"id":1010,"userName":"Olena","score":4410},)"
    R"({"id":1017,"userName":"Dmitri","score":3975}],"playerPosition":12,"losses":31,"wins":27,)"
    R"("lastGames":[{"gameID":9012,"score":145,"isWin":true},{"gameID":9007,"score":60,"isWin":false},)"
    R"({"gameID":8999,"score":210,"isWin":true}]})";

// Builds the answer for one player by joining strings. The name goes in unescaped, so it must hold
// no quotes or backslashes. The arguments take wins before losses while the JSON has losses first:
// TopStats(1003, "Marat", 4820, 1, 118, 46) gives "losses":46,"wins":118, with 1003 both as userId
// and as the id in User.
std::string TopStats(int id, const char* name, int score, int position, int wins, int losses) {
    return R"({"userId":)" + std::to_string(id) + R"(,"statsFilter":"Type_101_2p","User":{"id":)" + std::to_string(id) +
           R"(,"userName":")" + name + R"(","score":)" + std::to_string(score) + R"(},"playerPosition":)" +
           std::to_string(position) + R"(,"losses":)" + std::to_string(losses) + R"(,"wins":)" + std::to_string(wins) + "}";
}

// Adds the picture taking to whichever fixture it is given, with the language code as the test
// parameter. The using lines are needed because the base class depends on a template parameter,
// and plain names are not looked up in such a base.
template <typename Fixture>
class Shooting : public Fixture, public ::testing::WithParamInterface<const char*> {
protected:
    using Fixture::Runner;
    using Fixture::Engine;
    using Fixture::ShowsText;
    using Fixture::Tr;
    using Fixture::TextsThatDoNotFit;

    // Saves the step at each window shape, and checks there that `expected` (text ids) and
    // `literal` texts are shown and that no shown text overflows its box.
    void Shoot(const std::string& step, const std::vector<std::string>& expected, const std::vector<std::string>& literal = {}) {
        // One wide shape (16:9) and one narrower shape (4:3), as a text that fits in the first may
        // overflow in the second.
        for (glm::ivec2 size : {glm::ivec2(1920, 1080), glm::ivec2(1024, 768)}) {
            SCOPED_TRACE(step + " at " + std::to_string(size.x) + "x" + std::to_string(size.y));
            engine::Screen::SetSize(size.x, size.y);
            // Runs a frame at the new size before the picture and the checks, so both see the
            // layout for that size.
            Runner().Step();
            auto folder = std::filesystem::path(DOMINOES_BINARY_DIR) / "screenshots";
            // For example settings-en-menu-1920x1080.png. Both suites write to this folder with
            // the same prefix, so step names must differ between them; the sign-in steps start
            // with "signin".
            std::string name = "settings-" + std::string(this->GetParam()) + "-" + step + "-" + std::to_string(size.x) + "x" +
                               std::to_string(size.y) + ".png";
            EXPECT_TRUE(engine::Screenshot::Save(Engine(), folder / name));
            for (const auto& id : expected) {
                // An id without a text would make the check on the next line meaningless, so Shoot
                // stops there.
                ASSERT_FALSE(Tr(id).empty()) << id << " has no text";
                EXPECT_TRUE(ShowsText(Tr(id))) << id << " as \"" << Tr(id) << "\"";
            }
            for (const auto& text : literal) EXPECT_TRUE(ShowsText(text)) << text;
            // Comparing with an empty list, and not just testing for emptiness, makes a failure
            // print the texts that overflow.
            EXPECT_EQ(TextsThatDoNotFit(), std::vector<std::string>{});
        }
        // Goes back to the wide shape, so the taps between two steps are all made at one window
        // size.
        engine::Screen::SetSize(1920, 1080);
        Runner().Step();
    }
};

using SettingsScreenshot = Shooting<testsupport::SettingsFixture>;
// The sign-in panel against the test server's account service, opened as a screen opens it.
using SignInScreenshot = Shooting<testsupport::SignInFixture>;

// Walks through the panel page by page, going back to the buttons page between them. The order
// matters, since each tap needs the page that the one before left open.
TEST_P(SettingsScreenshot, SettingsPagesInTheLanguage) {
    // Set before the menu opens, so the scene is shown in this language from the start.
    texts->ChangeLanguage(GetParam());
    OpenMenu();
    Shoot("menu", {"ID_SINGLE_PLAYER", "ID_MULTIPLAYER"});
    OpenSettings();
    Shoot("buttons", {"ID_MAINMENU_105", "ID_ACCOUNT", "ID_LANGUAGE", "ID_STATISTICS", "ID_CONTACT_US", "ID_DIFFICULTY", "ID_BACK"});
    Tap(Settings("Buttons/Account"));
    Shoot("account-guest", {"ID_ACCOUNT", "ID_USER_NAME", "ID_EMAIL", "ID_PASSWORD", "ID_SIGN_IN"}, {"Tester", "None"});

    auto account = manager->PlayerAccount();
    account->IsGuest = false;
    account->SetEmail("lena.kovalenko@example.com");
    account->SetPlayerName("Lena");
    // The account was changed while its page was open. Leaving and reopening the page makes it
    // show the new values.
    Tap(Settings("Back"));
    Tap(Settings("Buttons/Account"));
    Shoot("account-email", {"ID_SIGN_OUT", "ID_DELETE_ACCOUNT"}, {"Lena", "lena.kovalenko@example.com", "***********"});
    Tap(Page("AccountPage", "DeleteAccount"));
    Shoot("account-delete", {"ID_DELETE_CONFIRM", "ID_YES", "ID_NO"});
    // The question has to be answered before stepping back; No keeps the account for the rest of
    // the walk.
    Tap(Page("AccountPage", "DeleteConfirmation/Box/No"));
    Tap(Settings("Back"));

    Tap(Settings("Buttons/Language"));
    // The language names are literals, because each is written in its own language whichever one
    // is chosen.
    Shoot("language", {"ID_LANGUAGE", "ID_LANGUAGE_HINT"}, {"English", "Русский", "Українська"});
    Tap(Settings("Back"));
    Tap(Settings("Buttons/ContactUs"));
    Shoot("contact", {"ID_CONTACT_US", "ID_CONTACT_HINT", "ID_CONTACT_PLACEHOLDER", "ID_SEND"});
    Tap(Settings("Back"));
    Tap(Settings("Buttons/Difficulty"));
    Shoot("difficulty", {"ID_DIFFICULTY", "ID_EASY", "ID_MEDIUM", "ID_HARD"});
    Tap(Settings("Back"));

    Tap(Settings("Buttons/Statistics"));
    // The player's own figures come first and name the three top players. Their answers then
    // arrive in another order than the list has them: 1017, 1003, 1010 against 1003, 1010, 1017.
    server->Deliver("statsRequest", OWN_STATS);
    server->Deliver("statsRequest", TopStats(1017, "Dmitri", 3975, 3, 97, 58));
    server->Deliver("statsRequest", TopStats(1003, "Marat", 4820, 1, 118, 46));
    server->Deliver("statsRequest", TopStats(1010, "Olena", 4410, 2, 104, 51));
    Runner().RunFrames(2);
    Shoot("statistics", {"ID_STATISTICS", "ID_STAT_YOUR_RESULTS", "ID_STAT_TOP_PLAYERS", "ID_STAT_LAST_GAMES",
                         "ID_STAT_YOUR_PLACE", "ID_MODE_101_2P"},
          {"Marat", "Olena", "Dmitri", "Tester", "12", "145"});
    Tap(Page("StatisticsPage", "ModeButton"));
    Shoot("statistics-modes", {"ID_MODE_101_2P", "ID_MODE_101_3P", "ID_MODE_101_4P", "ID_MODE_TELEPHONE_2P",
                               "ID_MODE_TELEPHONE_3P", "ID_MODE_TELEPHONE_4P"});
    EXPECT_EQ(log.Errors(), 0);
}


// Goes through the panel in one run: the choice, a refused sign-in, a registration up to its
// confirmation step, then the password reset after a fresh show.
TEST_P(SignInScreenshot, EveryPartOfTheSignInPanelInTheLanguage) {
    texts->ChangeLanguage(GetParam());
    OpenMenu();
    ShowPanel();
    Shoot("signin", {"ID_SIGNIN_TITLE", "ID_SIGN_IN", "ID_SIGN_IN_HINT", "ID_REGISTER", "ID_REGISTER_HINT", "ID_BACK"});
    Tap(SignIn("LoginChoice"));
    Shoot("signin-login", {"ID_SIGN_IN", "ID_EMAIL", "ID_PASSWORD", "ID_ENTER_EMAIL", "ID_ENTER_YOUR_PASSWORD",
                           "ID_FORGOT_PASSWORD", "ID_REGISTER"});
    // Both fields are still empty, which gives the e-mail message of the next picture.
    Tap(SignIn("Login/SignIn"));
    Runner().RunFrames(2);
    // The message is a literal and not a text id: the same English words are expected in all three
    // languages.
    Shoot("signin-invalid-email", {"ID_SIGN_IN"}, {"Invalid email address"});
    // A well-formed address for which the test adds no account, so the refusal comes from the
    // account service and not from the field checks.
    TypeInto(SignIn("Login/Email"), "nobody@example.com");
    TypeInto(SignIn("Login/Password"), "not-the-password");
    Tap(SignIn("Login/SignIn"));
    Shoot("signin-refused", {"ID_SIGN_IN"}, {"Wrong e-mail or password"});

    Tap(SignIn("RegistrationChoice"));
    Shoot("signin-registration", {"ID_REGISTER", "ID_USER_NAME", "ID_ENTER_NAME", "ID_CHOOSE_PASSWORD", "ID_CREATE_ACCOUNT"});
    TypeInto(SignIn("Registration/Form/Name"), "Oksana");
    TypeInto(SignIn("Registration/Form/Email"), "oksana@example.com");
    TypeInto(SignIn("Registration/Form/Password"), "sunflower-1987");
    Tap(SignIn("Registration/Form/Register"));
    Shoot("signin-confirm-email", {"ID_CONFIRM_EMAIL", "ID_CONFIRM_EMAIL_HINT", "ID_CONTINUE"});

    // A fresh show closes the parts again.
    ShowPanel();
    Tap(SignIn("LoginChoice"));
    Tap(SignIn("Login/ForgotPassword"));
    Shoot("signin-reset", {"ID_RESET_PASSWORD", "ID_RESET_PASSWORD_HINT", "ID_EMAIL", "ID_NEXT", "ID_BACK"});
    TypeInto(SignIn("ForgotPassword/EnterEmail/Email"), "oksana@example.com");
    Tap(SignIn("ForgotPassword/EnterEmail/Next"));
    Shoot("signin-reset-sent", {"ID_RESET_PASSWORD", "ID_RESET_PASSWORD_SENT", "ID_DONE"});
    // The invalid address and the refused sign-in above must not be logged as errors.
    EXPECT_EQ(log.Errors(), 0);
}

// Ten steps at two shapes in three languages make 60 pictures here, and the eight sign-in steps
// below make 48.
INSTANTIATE_TEST_SUITE_P(Languages, SettingsScreenshot, ::testing::Values("en", "ru", "uk"));
INSTANTIATE_TEST_SUITE_P(Languages, SignInScreenshot, ::testing::Values("en", "ru", "uk"));

}  // namespace
