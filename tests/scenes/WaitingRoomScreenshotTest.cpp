// The waiting room, its editors and dialogs, the coin warning, the countdown popup and both
// confirmation views as a player sees them, in English, Russian and Ukrainian, at three window
// shapes: pictures for people to look at, and checks that the language's texts are shown and fit
// their boxes.
#include "engine/runtime/Screenshot.h"
#include "server/data/ConfirmGameData.h"
#include "tests/scenes/WaitingRoomFixture.h"
#include "tests/support/ShownTexts.h"
#include "ui/table/confirmation/RoundConfirmationView.h"
#include "ui/table/confirmation/TeamRoundConfirmationView.h"
#include "ui/table/popups/CancelPopupView.h"
#include "ui/table/popups/WarningPopupView.h"
#include "ui/table/room/BetAmountView.h"

#include <filesystem>

namespace {

using testsupport::ME;
using testsupport::Seat;
using testsupport::WaitingRoomFixture;
using namespace Tessary::UI::Popups::WarningPopup;

// Brings the waiting room and the table's popups into a known state and hands each state to Shoot,
// which saves the pictures and checks the texts. The test parameter is the language, and it has to
// be chosen before LoadGameScene because the scene takes its texts while loading. Loading also
// renews the table and room pointers, so views are reached through them only afterwards. Within a
// test the steps build on each other: an editor, dialog or popup is closed before the next is
// opened, or it would show up in the later pictures.
class WaitingRoomScreenshot : public WaitingRoomFixture, public ::testing::WithParamInterface<const char*> {
protected:
    // Saves the step at each window shape, and checks there that the texts of `ids` and the
    // `texts` are shown and that no shown text overflows its box.
    void Shoot(const std::string& step, const std::vector<std::string>& ids, const std::vector<std::string>& shownTexts = {}) {
        // The shapes are 16:9, 4:3 and 20:9, so the layout is tried both narrower and wider than
        // the usual window.
        for (glm::ivec2 size : {glm::ivec2(1920, 1080), glm::ivec2(1024, 768), glm::ivec2(2400, 1080)}) {
            SCOPED_TRACE(step + " at " + std::to_string(size.x) + "x" + std::to_string(size.y));
            engine::Screen::SetSize(size.x, size.y);
            // The layout needs a frame at the new size before the picture is taken and the boxes
            // are measured.
            Runner().Step();
            auto folder = std::filesystem::path(DOMINOES_BINARY_DIR) / "screenshots";
            // Language, step and size make up the name, as in "room-en-manager-1920x1080.png". A
            // step name used twice in one language would overwrite its first picture.
            std::string name = "room-" + std::string(GetParam()) + "-" + step + "-" + std::to_string(size.x) + "x" +
                               std::to_string(size.y) + ".png";
            EXPECT_TRUE(engine::Screenshot::Save(Engine(), folder / name));
            for (const auto& id : ids) EXPECT_TRUE(ShowsText(Tr(id))) << id << " as \"" << Tr(id) << "\"";
            for (const auto& text : shownTexts) EXPECT_TRUE(ShowsText(text)) << text;
            // Compared with an empty list rather than asked whether it is empty, so that a failure
            // prints the texts that overflow.
            EXPECT_EQ(TextsThatDoNotFit(), std::vector<std::string>{});
        }
        // Back to the usual shape with a frame to lay it out, because later taps and drags aim at
        // the centres of objects as they stand then.
        engine::Screen::SetSize(1920, 1080);
        Runner().Step();
    }
    static bool ShowsText(const std::string& value) { return testsupport::ShowsText("GameCanvas", value); }
    // The shown texts that overflow their boxes, as "name: text".
    static std::vector<std::string> TextsThatDoNotFit() { return testsupport::TextsThatDoNotFit("GameCanvas"); }
    // The part has to exist below the card: At returns null for an unknown path and the result is
    // used directly.
    void Press(const std::string& part) { Tap(*At(Part(part))); }
    // Switches the editors off directly instead of pressing their buttons, so no value is
    // confirmed and the room keeps its settings for the next picture.
    void CloseEditors() {
        for (const char* editor : {"GameTypePicker", "PlayersPicker", "BetAmount", "ActionTime", "SpecialRules"})
            if (auto* o = At(std::string("Panels/WaitingRoom/Panel/") + editor)) o->SetActive(false);
        At("Panels/WaitingRoom/Panel/OptionsFade")->SetActive(false);
    }
    // The order matters, since cards and dialog rows are reached by position: Anna is card 3. She
    // is unseated and holds 60 coins against a bet of 100, and Maximilian99 is long enough for the
    // card to cut the name to "Maximilian...".
    static std::vector<Seat> Players() {
        return {{ME, "Tester", 0}, {11, "Konstantin", 0}, {12, "Maximilian99", 1}, {13, "Anna", -1, 60}};
    }

    // The room as the manager has it: four players, one of them watching with too few coins.
    void OpenManagersRoom() {
        texts->ChangeLanguage(GetParam());
        LoadGameScene();
        auto data = Room(Players(), ME, 4, 100);
        // The one special rule switched on, which the manager's picture shows as 1/3.
        data->specialRules->seka = true;
        data->room->name = "Friday night";
        OpenRoom(data);
    }
    // Texts that the manager and an ordinary player both see. The start button's text is left out
    // because only the manager gets it.
    const std::vector<std::string> roomTexts = {"ID_PREBATTLE_TITLE", "ID_PREBATTLE_YOUR_TEAM", "ID_PREBATTLE_RIVAL_TEAM",
                                                "ID_PREBATTLE_IN_ROOM", "ID_PREBATTLE_TEAM_A", "ID_PREBATTLE_TEAM_B",
                                                "ID_PREBATTLE_ROOM_NAME", "ID_PREBATTLE_PASSWORD", "ID_PREBATTLE_COPY",
                                                "ID_PREBATTLE_NEW_PASSWORD", "ID_PREBATTLE_HAND_OVER", "ID_PREBATTLE_KICK"};
};

TEST_P(WaitingRoomScreenshot, TheRoomAsManagerAndAsPlayer) {
    OpenManagersRoom();
    auto all = roomTexts;
    all.push_back("ID_PREBATTLE_START");
    Shoot("manager", all, {"246810", "Konstantin", "Maximilian...", "Optional Rules:\n<size=50>1/3</size>"});
    // The same players with 11 as manager, so the local player 7 now sees the room without the
    // start button.
    OpenRoom(Room(Players(), 11, 4, 100));
    Shoot("player", roomTexts, {"Konstantin"});
    EXPECT_FALSE(ShowsText(Tr("ID_PREBATTLE_START")));
    // Closed in the waiting phase of a private room: the tip under the room button.
    room->OnCloseButtonClicked();
    At("RoomButton")->SetActive(true);
    Shoot("closed", {"ID_PREBATTLE_OPEN", "ID_PREBATTLE_TIPS"});
}

TEST_P(WaitingRoomScreenshot, TheEditors) {
    OpenManagersRoom();
    Press("Settings/GameType");
    Shoot("game-type", {"ID_CHOOSE_GAME_TYPE", "ID_GAME_TYPE_TELEPHONE"});
    CloseEditors();
    Press("Settings/Players");
    Runner().Step();
    Shoot("players", {"ID_CHOOSE_PLAYERS", "ID_TWO_PLAYERS", "ID_THREE_PLAYERS", "ID_FOUR_PLAYERS"});
    CloseEditors();
    Press("Settings/Bet");
    // The test hands in the server's answer with the balance before the bet editor's picture is
    // taken.
    server->Deliver("balanceRequest", R"({"currencyCode":"coins","coins":2500})");
    Shoot("bet", {"ID_BET", "ID_SIMULATED_CURRENCY", "ID_REAL_MONEY", "ID_CUSTOM_VALUE", "ID_CONFIRM", "ID_CLOSE"},
          {"5000\n" + Tr("ID_COINS"), "90$"});
    CloseEditors();
    Press("Settings/MoveTime");
    // The number and the language's unit stand together without a space, so the expected text is
    // put together from the translation.
    Shoot("move-time", {"ID_MOVE_TIME", "ID_CUSTOM_VALUE", "ID_CONFIRM", "ID_CLOSE"}, {"90" + Tr("ID_GAME_46")});
    CloseEditors();
    Press("Settings/Rules");
    Shoot("rules", {"ID_SPECIAL_RULES_TITLE", "ID_RULE_HIGHLIGHTING", "ID_RULE_SEKA", "ID_RULE_WHITEWASH", "ID_CLOSE"});
}

TEST_P(WaitingRoomScreenshot, TheDialogsAndTheCoinWarning) {
    OpenManagersRoom();
    Press("Settings/HandOver");
    Tap(*At("Panels/ManagerAssign/Card/Players/Player1/Toggle"));
    Shoot("hand-over", {"ID_ROOM_MANAGER_TITLE", "ID_ROOM_MANAGER_TOGGLE", "ID_CONFIRM", "ID_CANCEL"}, {"Maximilian..."});
    // Cancelled rather than confirmed, so 7 stays the manager and can open the kick dialog next.
    // The kick is cancelled for a like reason: Anna has to be in the room for the drag below.
    Tap(*At("Panels/ManagerAssign/Card/Cancel"));
    Press("Settings/Kick");
    Tap(*At("Panels/RemovePlayer/Card/Players/Player2/Toggle"));
    Shoot("kick", {"ID_ROOM_KICK_TITLE", "ID_REMOVE", "ID_CONFIRM", "ID_CANCEL"}, {"Anna"});
    Tap(*At("Panels/RemovePlayer/Card/Cancel"));
    // Anna has 60 coins for a bet of 100.
    Drag(3, Centre(*ZoneObject(Rivals())));
    // The warning is expected in the same words under each language, so it is given as plain text
    // and not by id.
    Shoot("coin-warning", {}, {"Warning!", "One of player hasn't enough coins for bet", "Ok"});
}

TEST_P(WaitingRoomScreenshot, TheCountdownAndTheRequests) {
    texts->ChangeLanguage(GetParam());
    LoadGameScene();
    // A cancel vote's popup with its countdown, red and green.
    auto vote = std::make_shared<PopupModel>();
    vote->TitleText = Tr("ID_CANCEL_PLAYER_TITLE");
    vote->BodyText = Tr("ID_CANCEL_PLAYER_BODY");
    vote->ConfirmButtonText = Tr("ID_YES");
    vote->CancelButtonText = Tr("ID_NO");
    table->warningPopupView->Show(vote);
    // The countdown is shown over the vote popup, which stays open through both rounds, so the
    // vote's title, body and buttons are expected along with the 30.
    for (auto [color, look] : {std::pair{TimerColor::Red, "red"}, std::pair{TimerColor::Green, "green"}}) {
        auto countdown = std::make_shared<CancelModel>();
        countdown->TimerValue = 30;
        countdown->TimerColor = color;
        table->cancelPopupView->Show(countdown);
        Shoot(std::string("countdown-") + look, {"ID_CANCEL_PLAYER_TITLE", "ID_CANCEL_PLAYER_BODY", "ID_YES", "ID_NO"}, {"30"});
    }
    table->cancelPopupView->Hide();
    table->warningPopupView->Hide();

    auto request = std::make_shared<Server::Data::ConfirmGameData>();
    request->remainTime = 15;
    // Anna has no team, so the line of teams below leaves her out; it also gives Maximilian99 in
    // full, unlike the card.
    request->gameData = Room(Players(), 11, 4, 250, "TELEPHONE");
    table->roundConfirmationView->Show(request);
    Shoot("start-request", {"ID_ROUND_CONFIRM_TITLE", "ID_ROUND_CONFIRM_GAME", "ID_MOVE_TIME", "ID_BET", "ID_GAME_TYPE_TELEPHONE",
                            "ID_ROUND_CONFIRM_ACCEPT", "ID_ROUND_CONFIRM_DECLINE"},
          {"TEAM A(Tester,Konstantin) VS TEAM B(Maximilian99)", "250", "15"});
    table->roundConfirmationView->Hide();

    table->teamRoundConfirmationView->Show(std::make_shared<Tessary::UI::TeamRoundConfirmationViewData>("0", 9, true));
    Shoot("team-round", {"ID_TEAM_ROUND_TITLE", "ID_TEAM_ROUND_START"}, {"9"});
    // Shown again without hiding it first: with the flag now false, the view has to change from
    // the start text to the opponent's waiting text.
    table->teamRoundConfirmationView->Show(std::make_shared<Tessary::UI::TeamRoundConfirmationViewData>("1", 9, false));
    Shoot("team-round-opponent", {"ID_TEAM_ROUND_OPPONENT", "ID_TEAM_ROUND_WAIT"}, {"9"});
}

// Each language runs all four tests, and its code also goes into the file names, which keeps the
// three sets of pictures apart.
INSTANTIATE_TEST_SUITE_P(Languages, WaitingRoomScreenshot, ::testing::Values("en", "ru", "uk"));

}  // namespace
