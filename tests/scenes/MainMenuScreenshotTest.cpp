// The main menu and its set-up panels as a player sees them, in English, Russian and Ukrainian,
// at three window shapes: pictures for people to look at, and checks that every shown text is
// the language's and fits its box.
#include "engine/core/Random.h"
#include "engine/runtime/Screenshot.h"
#include "engine/text/Unicode.h"
#include "engine/text/TextLayout.h"
#include "tests/scenes/MainMenuFixture.h"
#include "ui/lobby/rooms/RoomsView.h"

#include <filesystem>

namespace {

using testsupport::MainMenuFixture;

// Walks the menu once per language, with the language code as the parameter. Shoot does the checks
// and the test only moves between panels.
class MainMenuScreenshot : public MainMenuFixture, public ::testing::WithParamInterface<const char*> {
protected:
    // Saves the step at each window shape, and checks there that `expected` (text ids) are shown
    // in the language and that no shown text overflows its box.
    void Shoot(const std::string& step, const std::vector<std::string>& expected) {
        // The shapes are 16:9, 4:3 and 20:9, so both a narrow and a very wide layout are tried.
        for (glm::ivec2 size : {glm::ivec2(1920, 1080), glm::ivec2(1024, 768), glm::ivec2(2400, 1080)}) {
            SCOPED_TRACE(step + " at " + std::to_string(size.x) + "x" + std::to_string(size.y));
            engine::Screen::SetSize(size.x, size.y);
            // One frame at the new size, so that the layout follows before the picture and the
            // checks.
            Runner().Step();
            auto folder = std::filesystem::path(DOMINOES_BINARY_DIR) / "screenshots";
            // For example "menu-en-single-1920x1080.png". Language, step and size are all in the
            // name, so no picture overwrites another of the run as long as the step names differ.
            std::string name = "menu-" + std::string(GetParam()) + "-" + step + "-" + std::to_string(size.x) + "x" +
                               std::to_string(size.y) + ".png";
            EXPECT_TRUE(engine::Screenshot::Save(Engine(), folder / name));
            // The ids are translated here, at the time of the check, so one list of ids serves all
            // languages.
            for (const auto& id : expected) EXPECT_TRUE(ShowsText(Tr(id))) << id << " as \"" << Tr(id) << "\"";
            // Comparing with an empty list, and not just testing for emptiness, makes a failure
            // print the texts that overflow.
            EXPECT_EQ(TextsThatDoNotFit(), std::vector<std::string>{});
        }
        // Back to the usual size, so the taps that follow and the checks outside Shoot always run
        // in the same layout.
        engine::Screen::SetSize(1920, 1080);
        Runner().Step();
    }
    // Uses the Unicode conversion because the Russian and Ukrainian texts are Cyrillic, which a
    // byte-wise conversion would leave wrong in UTF-8.
    std::string Upper(const std::string& id) const { return engine::Unicode::ToUpper(Tr(id)); }
};

TEST_P(MainMenuScreenshot, EveryStepInTheLanguage) {
    // Chosen before the menu opens, so the panels start out in the language.
    texts->ChangeLanguage(GetParam());
    // A fixed seed, so whatever draws from this generator comes out the same in each run's
    // pictures.
    engine::Random::Seed(5);
    OpenMenu();
    Shoot("menu", {"ID_SINGLE_PLAYER", "ID_MULTIPLAYER", "ID_SIGN_OUT", "ID_DELETE_ACCOUNT"});
    Tap("MainMenu/MenuButtons/Singleplayer");
    Shoot("single", {"ID_SINGLE_PLAYER", "ID_CHOOSE_GAME_TYPE", "ID_GAME_TYPE_101", "ID_GAME_TYPE_TELEPHONE"});
    Tap("Panels/SingleplayerSettings/Card/OptionsBackground/GameTypeOptions/Option1");
    Shoot("single-players", {"ID_CHOOSE_PLAYERS", "ID_TWO_PLAYERS", "ID_THREE_PLAYERS", "ID_FOUR_PLAYERS"});
    Tap("Panels/SingleplayerSettings/Card/Back");
    Tap("MainMenu/MenuButtons/Multiplayer");
    Shoot("multi-choice", {"ID_CHOOSE_ROOM", "ID_PUBLIC_ROOM", "ID_PRIVATE_ROOM", "ID_PUBLIC_ROOM_HINT", "ID_PRIVATE_ROOM_HINT"});
    Tap("Panels/MultiplayerSettings/Card/RoomTypeButtons/PublicRoom");
    Shoot("public-game", {"ID_PUBLIC_ROOM", "ID_CHOOSE_GAME_TYPE", "ID_GAME_TYPE_TELEPHONE"});
    Tap("Panels/MultiplayerSettings/Card/PublicOptions/GameTypeOptions/Option0");
    Shoot("public-players", {"ID_CHOOSE_PLAYERS", "ID_FOUR_PLAYERS"});
    Tap("Panels/MultiplayerSettings/Card/PublicOptions/PlayersOptions/Option2");
    Shoot("public-tables", {"ID_CHOOSE_TABLE", "ID_TABLE_BEGINNERS", "ID_TABLE_PROFESSIONALS", "ID_PLAY"});
    // The bet label is put together from two translated words and a number, so no single id covers
    // it.
    EXPECT_TRUE(ShowsText(Upper("ID_BET") + ": 500 " + engine::Unicode::ToLower(Tr("ID_COINS"))));
    Tap("Panels/MultiplayerSettings/Card/PublicOptions/ChooseTable/CoinsTables/RightArrow");
    Shoot("public-tables-2", {"ID_TABLE_MASTERS"});
    EXPECT_TRUE(ShowsText(Upper("ID_BET") + ": 5000 " + engine::Unicode::ToLower(Tr("ID_COINS"))));
    // One Back leaves the public path from its second tables page straight to the room choice,
    // where the next tap needs to be.
    Tap("Panels/MultiplayerSettings/Card/Back");
    Tap("Panels/MultiplayerSettings/Card/RoomTypeButtons/PrivateRoom");
    Shoot("private", {"ID_PRIVATE_ROOM", "ID_ROOM_GAME", "ID_CREATE_ROOM", "ID_JOIN_BY_PASSWORD", "ID_MY_ROOMS"});
    EXPECT_TRUE(ShowsText("101")) << "the dropdown shows the wire text";
    Tap("Panels/MultiplayerSettings/Card/PrivateRoom/MainButtons/JoinRoom");
    Shoot("join", {"ID_ROOM_PASSWORD", "ID_ENTER_PASSWORD", "ID_JOIN"});
    Tap("Panels/MultiplayerSettings/Card/Back");
    Tap("Panels/MultiplayerSettings/Card/PrivateRoom/MainButtons/MyRooms");
    // The list is handed straight to the menu's message handler, without the fake server. The
    // rooms carry only an id, a name and a password, which is all this picture checks.
    menu->OnMessageGot("roomsRequest",
                       R"({"rooms":[{"roomid":"r-1","name":"Friday night","password":"4417"},)"
                       R"({"roomid":"r-2","name":"Family","password":"0918"},)"
                       R"({"roomid":"r-3","name":"Office league","password":"7261"}]})");
    Shoot("rooms", {"ID_PRIVATE_ROOM", "ID_JOIN", "ID_REMOVE"});
    // One text from each row, so all three rooms must be on show. The "id: " and "password: "
    // prefixes are the same in every language.
    for (const char* shown : {"Friday night", "id: r-2", "password: 7261"}) EXPECT_TRUE(ShowsText(shown)) << shown;
}

// Each language is a test of its own, so a text that overflows in one does not stop the others.
INSTANTIATE_TEST_SUITE_P(Languages, MainMenuScreenshot, ::testing::Values("en", "ru", "uk"));

}  // namespace
