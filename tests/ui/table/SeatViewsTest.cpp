// A seat as a player sees it: the name and scores, the statistics line and the team label shared
// by two seats, the turn timer ending in real time, the speech bubble and the hold-to-record
// voice panel, on the real templates with a manual clock.
#include "tests/ui/table/SeatFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/input/SimulatedInput.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Unicode.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/chat/VoiceMessage.h"
#include "tests/support/DiskAudio.h"
#include "gameplay/IPlayerActions.h"
#include "ui/table/BubbleView.h"
#include "ui/table/HoldButton.h"
#include "ui/table/ProgressBarView.h"
#include "ui/table/UserAvatarView.h"
#include "ui/table/VoiceChatHandler.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace testsupport::seats;
using engine::SimulatedInput;
using Tessary::UI::BubbleView;
using Tessary::UI::ProgressBarView;
using Tessary::UI::VoiceChatHandler;

// Gives every seat a statistics text of its own and the same team label, so a write through one
// seat is visible through another. The tests then change the player objects directly and run
// frames, which shows whether a seat follows its player without a second Show.
class SeatViews : public SeatFixture {
protected:
    SeatViews() {
        // The scene's statistics lines and the team label of the bottom and top seats.
        for (UserView* seat : seats) {
            // Each call to Label makes a new object, so the lines stay separate although they
            // share the name "Stats".
            seat->stats = engine::Ptr<engine::Text>(Label("Stats"));
            seat->teamStats = engine::Ptr<engine::Text>(team);
        }
        // Starts switched off so that a test can tell whether showing a seat turned it on: a team
        // player must, a player without a team must not.
        team->GetGameObject().SetActive(false);
    }
    // Rich text is off, so a name such as <i>Dan</i> is laid out with its tags as characters.
    engine::Text* Label(const std::string& name) {
        auto* text = engine::Widgets::MakeText(canvas, name, "", 20, {300, 60});
        text->richText = false;
        return text;
    }
    static std::string TextOf(const engine::Ptr<engine::Text>& text) { return text->GetText(); }
    static ProgressBarView* Bar(UserView* seat) { return seat->stepProgressView.Get(); }
    // The share of the turn left to draw, from 1 for a full bar to 0 for an empty one.
    static float Fill(UserView* seat) { return Bar(seat)->progressBarViewImage->fillAmount; }
    static BubbleView* Bubble(UserView* seat) { return seat->bubleView.Get(); }
    // Reads the x scale alone, as the bubble's size: 0 is collapsed, 1 is settled, and the pop-up
    // passes 1 on its way.
    static float BubbleScale(UserView* seat) { return Bubble(seat)->ObjectToHide()->Transform().localScale.x; }

    // Made by a member initializer, which runs after the SeatFixture constructor and before this
    // class's constructor body. The canvas must therefore exist by the end of the base
    // constructor, and the body can already hand the label to the seats.
    engine::Text* team = Label("Team");
};

// The limit counts characters, not bytes: the twelve Cyrillic letters take 24 bytes in UTF-8 and
// are still cut after the tenth letter. The tags count as well, and <b>Bob</b> is exactly ten
// characters, so it stays whole. A missing name gives an empty text and no error line.
TEST_F(SeatViews, NamesAreCutAtTenCharactersAndShowTheirTagsAsTyped) {
    struct Case {
        std::optional<std::string> name;
        std::string shown;
    };
    UserView* seat = Seat(SeatKind::Left);
    for (const Case& c : {Case{"Alexandra1", "Alexandra1"}, Case{"Alexandra12", "Alexandra1..."},
                          Case{"Александрина", "Александри..."}, Case{std::nullopt, ""}, Case{"<b>Bob</b>", "<b>Bob</b>"}}) {
        seat->Show(MakePlayer(4, c.name));
        EXPECT_EQ(TextOf(seat->userName), c.shown);
        std::size_t glyphs = 0;
        // A bold glyph counts as 100, so an interpreted tag cannot pass: <b>Bob</b> must give 10
        // plain glyphs, while three bold letters would give 300.
        for (const auto& glyph : seat->userName->Layout().glyphs) glyphs += glyph.bold ? 100 : 1;
        EXPECT_EQ(glyphs, engine::Unicode::Length(c.shown)) << "every character drawn plainly";
    }
    EXPECT_EQ(seat->UserId(), 4);
    EXPECT_EQ(Log().Errors(), 0);
}

// With a memory score of 0 the brackets are left out but the space after the score stays, hence
// the expected "7 " with its trailing blank.
TEST_F(SeatViews, TheScoreCarriesTheMemoryScoreOnlyAboveZero) {
    UserView* seat = Seat(SeatKind::Top);
    seat->Show(MakePlayer(4, "Bob", -1, 7, 0));
    EXPECT_EQ(TextOf(seat->userScore), "7 ");
    seat->Show(MakePlayer(4, "Bob", -1, 7, 3));
    EXPECT_EQ(TextOf(seat->userScore), "7 (3)");
}

TEST_F(SeatViews, APlayerWithoutATeamHasAStatisticsLineThatFollowsTheScore) {
    UserView* seat = Seat(SeatKind::Right);
    // Eleven characters, one more than the name label would show, so the statistics line proves
    // that it takes the uncut name.
    auto player = MakePlayer(4, "Christopher", -1, 7, 3);
    player->totalScore = 40;
    seat->Show(player);
    EXPECT_EQ(TextOf(seat->stats), "Christopher: 7 (3)") << "the whole name";
    EXPECT_EQ(TextOf(seat->userTotalScore), "40");
    EXPECT_FALSE(team->GetGameObject().ActiveSelf());
    // The seat was shown with this same object, so changing its fields is enough. Show is not
    // called again, and two frames later both texts must have followed.
    player->score = 9;
    player->totalScore = 45;
    Frames(2);
    EXPECT_EQ(TextOf(seat->stats), "Christopher: 9 (3)");
    EXPECT_EQ(TextOf(seat->userTotalScore), "45");
}

// The two seats of a team share one label: each writes its player's name in its own placeholder
// and its score after the last ':' when shown; later a score is written only above the one shown.
TEST_F(SeatViews, TeamSeatsShareTheirLabelAndItShowsTheHigherScore) {
    // Puts the label in its template form. Show replaces the seat's own placeholder and everything
    // after the last ':', so "$0$&$1$:0" becomes "Alice&$1$: 12 " and the other placeholder waits
    // for the partner.
    team->SetText("$0$&$1$:0");
    auto bottom = MakePlayer(1, "Alice", 0, 12, 0);
    auto top = MakePlayer(3, "Carol", 0, 0, 0);
    Seat(SeatKind::Bottom)->Show(bottom);
    EXPECT_EQ(team->GetText(), "Alice&$1$: 12 ");
    EXPECT_TRUE(team->GetGameObject().ActiveSelf());
    EXPECT_EQ(TextOf(Seat(SeatKind::Bottom)->stats), "") << "a team player's line is the label";
    Seat(SeatKind::Top)->Show(top);
    EXPECT_EQ(team->GetText(), "Alice&Carol: 0 ") << "showing a seat writes its own score";
    // Showing Carol has just put her 0 over Alice's 12. Within two frames the watch on Alice finds
    // 12 above the 0 on display and writes it back.
    Frames(2);
    EXPECT_EQ(team->GetText(), "Alice&Carol: 12 ") << "the watches keep the higher";
    // A drop to 9 lies below the 12 on display, so nothing is written. The label can go up through
    // the watches but not down.
    bottom->score = 9;
    Frames(2);
    EXPECT_EQ(team->GetText(), "Alice&Carol: 12 ");
    top->score = 15;
    Frames(2);
    EXPECT_EQ(team->GetText(), "Alice&Carol: 15 ");
    // A fresh template set by hand. No frame runs between Show and the check, so the text holds
    // what Show itself wrote and no watch has had a turn.
    team->SetText("$0$ & $1$: 0");
    Seat(SeatKind::Left)->Show(MakePlayer(2, "<i>Dan</i>", 1, 4, 2));
    EXPECT_EQ(team->GetText(), "<i>Dan</i> & $1$: 4 (2)") << "the left seat fills $0$, tags as typed";
}

// A seat's own score follows the points its player makes during the round; in a game of teams the
// points go to one player of the team, and both seats show the team's score that their label shows.
TEST_F(SeatViews, ASeatsScoreFollowsItsPlayerOrInATeamTheTeam) {
    auto alone = MakePlayer(2, "Dan", -1, 7, 0);
    Seat(SeatKind::Left)->Show(alone);
    EXPECT_EQ(TextOf(Seat(SeatKind::Left)->userScore), "7 ");
    // Both numbers change together, so the seat has to rebuild the whole text from "7 " to "22
    // (4)", brackets included.
    alone->score = 22;
    alone->memoryScore = 4;
    Frames(2);
    EXPECT_EQ(TextOf(Seat(SeatKind::Left)->userScore), "22 (4)");

    team->SetText("$0$&$1$:0");
    // Only Alice has points. Carol's seat can show "12 (3)" only by taking the team's score,
    // because her own player stays at 0 through the whole test.
    auto bottom = MakePlayer(1, "Alice", 0, 12, 3);
    auto top = MakePlayer(3, "Carol", 0, 0, 0);
    Seat(SeatKind::Bottom)->Show(bottom);
    Seat(SeatKind::Top)->Show(top);
    Frames(2);
    for (SeatKind kind : {SeatKind::Bottom, SeatKind::Top}) EXPECT_EQ(TextOf(Seat(kind)->userScore), "12 (3)");
    bottom->score = 27;
    Frames(2);
    EXPECT_EQ(team->GetText(), "Alice&Carol: 27 (3)");
    for (SeatKind kind : {SeatKind::Bottom, SeatKind::Top})
        EXPECT_EQ(TextOf(Seat(kind)->userScore), "27 (3)") << "the partner's seat shows the team's points too";
}

// The bottom seat is the local player's. It lets "PASSED" through and drops other messages, while
// the top seat shows the same kinds of message that the bottom one refuses.
TEST_F(SeatViews, TheLocalSeatShowsOnlyPassesInItsBubble) {
    struct Case {
        SeatKind seat;
        std::string message;
        bool shown;
    };
    for (const Case& c : {Case{SeatKind::Bottom, "hello", false}, Case{SeatKind::Bottom, "+3", false},
                          Case{SeatKind::Bottom, "PASSED", true}, Case{SeatKind::Top, "hello", true},
                          Case{SeatKind::Top, "+3", true}}) {
        SCOPED_TRACE(c.message);
        UserView* seat = Seat(c.seat);
        seat->ObjectToHide()->SetActive(true);
        // Starts the case from a bubble without a message. An empty Message() after the next call
        // then means that the seat refused the text, whatever the order of the cases.
        Bubble(seat)->ShowBubble(std::nullopt, 0.1f);
        Run(0.5);
        seat->ShowMessageBubble(c.message, 3.0f);
        EXPECT_EQ(Bubble(seat)->Message(), c.shown ? c.message : "");
        // Outlasts the 3 s bubble, so the next case on the same seat does not begin by replacing
        // one that is still up.
        Run(4.0);
    }
}

// The bar and the end of the turn are separate clocks. With 30 s in all and 12 s left the bar
// starts at 12 / 30 and is empty at 12 s, yet the turn stays in progress until 30 s.
TEST_F(SeatViews, TurnTimersRunDownInGameTimeAndEndTheTurnInRealTime) {
    UserView* seat = Seat(SeatKind::Top);
    seat->Show(MakePlayer(3, "Carol"));
    seat->OnUserStartStep(30, 12);
    ASSERT_TRUE(Bar(seat)->GetGameObject().ActiveSelf());
    EXPECT_EQ(Bar(seat)->progressBarViewImage->color, engine::Color::Green());
    EXPECT_FLOAT_EQ(Fill(seat), 1.0f) << "full until the first frame";
    EXPECT_TRUE(seat->StepInProgress);
    Frames(1);
    // The tolerance of 0.002 is 0.06 s of a 30 s bar, which leaves room for the frame that has
    // just run.
    EXPECT_NEAR(Fill(seat), 12.0f / 30.0f, 0.002f);
    RunTo(6.0);
    EXPECT_NEAR(Fill(seat), 6.0f / 30.0f, 0.002f);
    RunTo(12.1);
    EXPECT_FLOAT_EQ(Fill(seat), 0.0f);
    RunTo(29.9);
    EXPECT_TRUE(seat->StepInProgress) << "the turn lasts its 30 s";
    RunTo(30.1);
    EXPECT_FALSE(seat->StepInProgress);
    EXPECT_FALSE(Bar(seat)->GetGameObject().ActiveSelf());

    // Extra time works differently from a normal turn: for the arguments 30 and 20 the bar is
    // measured against 90, and the turn ends after the 20 s that are left, counted from this call.
    seat->OnAdditionalTimer(30, 20);
    EXPECT_EQ(Bar(seat)->progressBarViewImage->color, engine::Color::Red());
    Frames(1);
    EXPECT_NEAR(Fill(seat), 20.0f / 90.0f, 0.002f);
    // The second start came at 30.1 s on the clock, so its 20 s end at 50.1 s; the checks stand
    // 0.1 s or so either side of that.
    RunTo(30.1 + 19.9);
    EXPECT_TRUE(seat->StepInProgress);
    RunTo(30.1 + 20.1);
    EXPECT_FALSE(seat->StepInProgress) << "extra time ends after what is left";
}

TEST_F(SeatViews, AtHalfSpeedTheTurnStillEndsAfterItsRealSeconds) {
    UserView* seat = Seat(SeatKind::Right);
    seat->Show(MakePlayer(4, "Dan"));
    engine::Time::SetTimeScale(0.5);
    seat->OnUserStartStep(30, 30);
    // Run counts real seconds. At half speed 29.9 of them are 14.95 s of game time, so the bar
    // still holds about (30 - 14.95) / 30 = 0.50 while the turn is 0.1 s from its end.
    Run(29.9);
    EXPECT_TRUE(seat->StepInProgress);
    EXPECT_NEAR(Fill(seat), 0.5f, 0.01f) << "the bar runs in game time";
    Run(0.2);
    EXPECT_FALSE(seat->StepInProgress);
}

// At most one end may be pending. The first start would end at 30 s; the second, made at 10 s,
// moves the end to 40 s. At 35 s the turn must still run, and at 40.2 s it must be over.
TEST_F(SeatViews, ANewTurnReplacesThePendingEndAndAFinishCancelsIt) {
    UserView* seat = Seat(SeatKind::Left);
    seat->Show(MakePlayer(2, "Eve"));
    seat->OnUserStartStep(30, 30);
    Run(10.0);
    seat->OnUserStartStep(30, 30);
    Run(25.0);
    EXPECT_TRUE(seat->StepInProgress) << "the first end was replaced";
    Run(5.2);
    EXPECT_FALSE(seat->StepInProgress);
    seat->OnUserStartStep(30, 30);
    seat->OnUserFinishStep();
    EXPECT_FALSE(seat->StepInProgress);
    EXPECT_FALSE(Bar(seat)->GetGameObject().ActiveSelf());
    // Sets the flag by hand after the finish. An end still scheduled from the last start would
    // clear it within these 31 s, so the flag surviving proves the cancel.
    seat->StepInProgress = true;
    Run(31.0);
    EXPECT_TRUE(seat->StepInProgress) << "no end was left scheduled";
}

TEST_F(SeatViews, ABarWithNoWholeTimeStaysFull) {
    UserView* seat = Seat(SeatKind::Top);
    seat->Show(MakePlayer(3, "Carol"));
    // The bar's share is the time left over the whole time. With a whole of 0 that division has no
    // useful result, so the bar must keep its full start value even while frames run.
    Bar(seat)->Show(std::make_shared<Tessary::UI::ProgressBarViewData>(0.0f, 5.0f, engine::Color::Green()));
    Run(2.0);
    EXPECT_FLOAT_EQ(Fill(seat), 1.0f);
}

// Covers the two levels that can be null: the player itself, and the user inside an otherwise
// valid player. Each failed Show logs one line and leaves the seat's object switched off.
TEST_F(SeatViews, ANullPlayerOrUserIsOneErrorLineAndShowsNothing) {
    UserView* seat = Seat(SeatKind::Top);
    seat->Show(nullptr);
    auto anonymous = MakePlayer(3, "Carol");
    anonymous->user = nullptr;
    seat->Show(anonymous);
    EXPECT_EQ(Log().Errors(), 2);
    EXPECT_FALSE(seat->ObjectToHide()->ActiveSelf());
}

TEST_F(SeatViews, HidingASeatResetsIt) {
    UserView* seat = Seat(SeatKind::Bottom);
    auto player = MakePlayer(1, "Alice", -1, 5);
    player->hand = MakeHand({{1, 2}, {3, 4}});
    player->hand->isGameProgress = true;
    seat->Show(player);
    seat->OnUserStartStep(30, 30);
    // Asserted before hiding, because the later check that the hand is switched off means
    // something only if a hand of two tiles was on display.
    ASSERT_EQ(seat->HandView()->tiles.size(), 2u);
    seat->Hide();
    EXPECT_EQ(TextOf(seat->stats), "");
    EXPECT_FALSE(Bar(seat)->GetGameObject().ActiveSelf());
    EXPECT_FALSE(seat->HandView()->GetGameObject().ActiveSelf());
    EXPECT_FALSE(seat->userAvatarView->GetGameObject().ActiveSelf());
    EXPECT_FALSE(seat->ObjectToHide()->ActiveSelf());
    // Changes the player after the seat let go of it. A watch still running would put the name and
    // the 50 back on the line within the two frames.
    player->score = 50;
    Frames(2);
    EXPECT_EQ(TextOf(seat->stats), "") << "the score watch ended";
}

TEST_F(SeatViews, AGiftSitsInTheSeatsHolder) {
    UserView* seat = Seat(SeatKind::Right);
    auto* gift = engine::GameObject::Create("Gift", canvas);
    // Starts the gift away from the origin and at three times its size, so the checks fail unless
    // the seat resets both position and scale after taking it as a child.
    gift->Transform().SetLocalPosition({300, 200});
    gift->Transform().localScale = glm::vec3(3.0f);
    seat->FitGift(*gift);
    EXPECT_EQ(gift->Parent(), seat->giftsHolder.Get());
    EXPECT_EQ(gift->Transform().LocalPosition(), glm::vec2(0.0f));
    EXPECT_EQ(gift->Transform().localScale, glm::vec3(1.0f));
}

// The bubble pops up to 1.2 in 0.25 s and settles at 1 by 0.3 s, stays its time (in game time)
// and shrinks away; a new message while one is up collapses it at once and shows after 0.15 s.
TEST_F(SeatViews, BubblesPopUpStayTheirTimeAndGiveWayToTheNextMessage) {
    UserView* seat = Seat(SeatKind::Top);
    seat->ObjectToHide()->SetActive(true);
    BubbleView* bubble = Bubble(seat);
    EXPECT_FLOAT_EQ(BubbleScale(seat), 0.0f);
    seat->ShowMessageBubble("+3", 3.0f);
    EXPECT_EQ(TextOf(bubble->_text), "+3");
    RunTo(0.22);
    EXPECT_NEAR(BubbleScale(seat), 1.2f, 0.02f);
    RunTo(0.32);
    EXPECT_FLOAT_EQ(BubbleScale(seat), 1.0f);
    EXPECT_TRUE(bubble->IsUp());
    RunTo(3.25);
    EXPECT_FLOAT_EQ(BubbleScale(seat), 1.0f);
    RunTo(3.4);
    EXPECT_FLOAT_EQ(BubbleScale(seat), 0.0f);
    EXPECT_FALSE(bubble->IsUp());

    // The replaced text stays in place while the bubble is collapsed: 0.14 s after the second call
    // it is still "first", and at 0.19 s the new text is set and growing. Changing it earlier
    // would show the wrong words in the old bubble.
    seat->ShowMessageBubble("first", 5.0f);
    Run(1.0);
    seat->ShowMessageBubble("second", 5.0f);
    EXPECT_FLOAT_EQ(BubbleScale(seat), 0.0f) << "collapsed at once";
    EXPECT_EQ(TextOf(bubble->_text), "first");
    Run(0.14);
    EXPECT_EQ(TextOf(bubble->_text), "first");
    Run(0.05);
    EXPECT_EQ(TextOf(bubble->_text), "second");
    EXPECT_GT(BubbleScale(seat), 0.0f);

    engine::Time::SetTimeScale(0.5);
    Run(1.0);
    // The two runs below add up to 4.7 real seconds, or 2.35 s of game time, and the bubble is
    // still up. Another 0.5 s brings game time to 2.6 s and the bubble is gone.
    seat->ShowMessageBubble("slow", 2.0f);
    Run(0.2);
    Run(4.5);
    EXPECT_TRUE(bubble->IsUp()) << "2 s of game time last 4 s at half speed";
    Run(0.5);
    EXPECT_FALSE(bubble->IsUp());
}

// Checks the order of the remedies: a text that fits is left alone, a longer one gets a smaller
// font down to SMALLEST_TEXT_SIZE, and one that still does not fit is cut with an ellipsis.
// Message() keeps the whole text, and only the drawn text is shortened.
TEST_F(SeatViews, ALongMessageIsSetSmallerAndCutSoThatItStaysInTheBubble) {
    std::string wall;
    for (int i = 0; i < 60; ++i) wall += "Слово" + std::to_string(i) + " ";
    std::string smileys;
    for (int i = 0; i < 40; ++i) smileys += "<sprite=" + std::to_string(i % 24) + ">";
    struct Case {
        const char* name;
        std::string message;
        bool smaller;
        bool cut;
    };
    const Case cases[] = {
        {"points", "+15", false, false},
        {"a short phrase", "Привіт!", false, false},
        {"a phrase too long for the full size", "Дякую всім за гарну гру, до зустрічі завтра!", true, false},
        {"a long typed message", wall, true, true},
        {"a row of emoticons", smileys, true, true},
    };
    UserView* seat = Seat(SeatKind::Top);
    seat->ObjectToHide()->SetActive(true);
    engine::Text* text = Bubble(seat)->_text.Get();
    // Taken before the first message, as later messages change the size on this same text object.
    // The last check compares against it to show that shrinking does not carry over.
    const float full = text->fontSize;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seat->ShowMessageBubble(c.message, 1.0f);
        Run(0.2);
        const std::string shown = text->GetText();
        EXPECT_EQ(text->fontSize < full, c.smaller) << text->fontSize;
        EXPECT_GE(text->fontSize, BubbleView::SMALLEST_TEXT_SIZE);
        EXPECT_EQ(Bubble(seat)->Message(), c.message) << "the message itself is kept whole";
        if (c.cut) {
            ASSERT_TRUE(shown.ends_with("\u2026")) << shown;
            // The ellipsis is one character but three bytes in UTF-8, so its length is taken from
            // the string itself to cut at a character boundary.
            std::string kept = shown.substr(0, shown.size() - std::string("\u2026").size());
            EXPECT_TRUE(c.message.starts_with(kept)) << shown;
            EXPECT_FALSE(kept.ends_with(" "));
            // An emoticon is dropped whole or kept whole.
            EXPECT_EQ(kept.rfind('<') == std::string::npos || kept.back() == '>', true) << shown;
        } else {
            EXPECT_EQ(shown, c.message);
        }
        // Compares the laid-out text with its own rectangle, with half a unit of slack for
        // rounding. This catches a text that was shrunk or cut but still spills over.
        glm::vec2 box = text->Transform().GetRect().Size();
        EXPECT_LE(text->Layout().size.x, box.x + 0.5f);
        EXPECT_LE(text->Layout().size.y, box.y + 0.5f);
        // Together with the 0.2 s above this outlasts the 1 s bubble, so the next case starts
        // fresh and its text is set without the delay of a replacement.
        Run(1.5);
    }
    seat->ShowMessageBubble("+3", 1.0f);
    Run(0.2);
    EXPECT_FLOAT_EQ(text->fontSize, full) << "a short message after a long one is at full size again";
}

TEST_F(SeatViews, AVoiceBubblePlaysItsSamplesAndKeepsItsButtonWhenItReplacesAnother) {
    UserView* seat = Seat(SeatKind::Left);
    seat->ObjectToHide()->SetActive(true);
    BubbleView* bubble = Bubble(seat);
    // 16000 samples at the clip's 16000 Hz make exactly the one second that Length() must return.
    std::vector<float> samples(16000, 0.25f);
    auto voice = Common::Chat::VoiceMessage::ToByteArray(samples);
    // A text bubble goes first so that the voice message has to replace one that is up. The
    // collapse in between must not leave the play button hidden.
    seat->ShowMessageBubble("hi", 5.0f);
    Run(1.0);
    seat->ShowMessageBubble(std::nullopt, 5.0f, voice);
    EXPECT_EQ(TextOf(bubble->_text), "hi");
    Run(0.3);
    EXPECT_EQ(TextOf(bubble->_text), "") << "a voice message has no text";
    ASSERT_TRUE(bubble->_playButton->GetGameObject().ActiveSelf()) << "the collapse before did not take the button";
    const auto& clip = bubble->_audioSouce->Clip();
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "recorded samples");
    EXPECT_EQ(clip->Samples(), 16000);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->Frequency(), 16000);
    EXPECT_DOUBLE_EQ(clip->Length(), 1.0);
    EXPECT_FALSE(bubble->_audioSouce->loop);
    EXPECT_FALSE(bubble->_audioSouce->playOnStart);
    // Back to text: the button belongs to voice messages and has to disappear again once the
    // delayed replacement has run.
    seat->ShowMessageBubble("text again", 5.0f);
    Run(0.3);
    EXPECT_FALSE(bubble->_playButton->GetGameObject().ActiveSelf());
}

// Pressed where a player would press it, the voice bubble's button plays the message: through
// SDL's disk driver the output holds the tone for the clip's length at its pitch.
TEST_F(SeatViews, TheVoiceBubblesButtonPlaysTheMessageAtItsPitch) {
    testsupport::DiskAudio audio;
    ASSERT_TRUE(audio.Opened());
    std::vector<float> tone(16000);
    // One second of a 440 Hz sine at half amplitude, sampled at the 16000 Hz that voice clips use.
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.5f * static_cast<float>(std::sin(2 * 3.14159265358979 * 440 * static_cast<double>(i) / 16000.0));
    UserView* seat = Seat(SeatKind::Top);
    seat->ObjectToHide()->SetActive(true);
    seat->ShowMessageBubble(std::nullopt, 30.0f, Common::Chat::VoiceMessage::ToByteArray(tone));
    // The bubble settles by 0.3 s, so the button has its full size and place when it is clicked.
    Run(0.5);
    // Marks the output position before the click, so whatever was written earlier is left out of
    // the measurement.
    std::size_t from = audio.Frames();
    SimulatedInput::ClickOn(Bubble(seat)->_playButton->GetGameObject());
    Runner().Step();
    ASSERT_TRUE(Bubble(seat)->_audioSouce->IsPlaying());
    ASSERT_TRUE(audio.WaitForSound(from, 44100));
    auto left = audio.Left(from);
    auto loud = testsupport::DiskAudio::Loud(left);
    // Keeps just the loud stretch, from its first frame over its count, so the silence before and
    // after the tone affects neither the length nor the pitch.
    std::vector<std::int16_t> heard(left.begin() + static_cast<std::ptrdiff_t>(loud.first),
                                    left.begin() + static_cast<std::ptrdiff_t>(loud.first + loud.count));
    double seconds = static_cast<double>(heard.size()) / 44100;
    EXPECT_NEAR(seconds, 1.0, 0.02);
    // A sine crosses zero twice in a cycle, so 440 Hz gives 880 crossings a second. The slack of
    // 10 crossings is 5 Hz; a clip played at the wrong rate would miss both this and the length.
    EXPECT_NEAR(testsupport::DiskAudio::ZeroCrossings(heard) / seconds, 880.0, 10.0);
}

TEST_F(SeatViews, BubblesDrawEmoticonsAndShowOtherTagsAsTyped) {
    UserView* seat = Seat(SeatKind::Top);
    seat->ObjectToHide()->SetActive(true);
    seat->ShowMessageBubble("<b>hi</b><sprite=2>", 3.0f);
    std::string shown;
    int sprites = 0;
    for (const auto& glyph : Bubble(seat)->_text->Layout().glyphs) {
        // Splits the layout into sprites and characters. Only the sprite tag turns into a glyph of
        // its own, and the bold tags must come back as seven literal characters around "hi".
        if (glyph.sprite) ++sprites;
        else engine::Unicode::Append(shown, glyph.codePoint);
    }
    EXPECT_EQ(shown, "<b>hi</b>");
    EXPECT_EQ(sprites, 1);
}

// The table controller's side of a voice message, as the panel sees it: stopping keeps what was
// recorded; stopping again would keep nothing.
class RecordingActions : public engine::Component, public Tessary::Gameplay::IPlayerActions {
public:
    bool CanCloseBoneyard() override { return true; }
    void CreateVoiceMessage() override {
        calls.push_back("create");
        recording = true;
    }
    void StopRecordingVoiceMessage() override {
        calls.push_back("stop");
        // A stop without a recording under way overwrites the kept bytes with nothing. A second
        // stop from the panel therefore shows up as a lost message as well as an extra entry in
        // the call list.
        kept = recording ? std::vector<std::uint8_t>{1, 2, 3, 4} : std::vector<std::uint8_t>{};
        recording = false;
    }
    void SendVoiceMessage() override {
        calls.push_back("send");
        // Sending hands the kept bytes over and empties the store, so what arrives in sent is what
        // the last stop kept.
        sent = kept;
        kept.clear();
    }
    void DeleteVoiceMessage() override {
        calls.push_back("delete");
        kept.clear();
    }
    std::vector<std::string> calls;
    std::vector<std::uint8_t> kept;
    std::vector<std::uint8_t> sent;
    bool recording = false;
};

class VoicePanel : public SeatFixture {
protected:
    VoicePanel() {
        actions = engine::GameObject::Create("Controller", canvas)->AddComponent<RecordingActions>();
        auto* object = engine::GameObject::Instantiate(Tessary::UI::SeatTemplates::VoicePanel(), canvas);
        panel = object->GetComponent<VoiceChatHandler>();
        panel->prototype = engine::Ptr<engine::Component>(actions);
        button = engine::GameObject::Instantiate(Tessary::UI::SeatTemplates::VoiceButton(), canvas);
        button->Transform().anchoredPosition = {600, -300};
        auto* hold = button->GetComponent<Tessary::UI::HoldButton>();
        // The button knows nothing of the panel, so its two events are connected here. The
        // handlers capture the fixture and read its panel pointer when they fire.
        hold->Pressed.Add([this] { panel->OnVoiceButtonPointerDown(); });
        hold->Released.Add([this] { panel->OnVoiceButtonPointerUp(); });
        Frames(1);
    }
    // Puts the pointer down and runs one step so that the event is delivered. The pointer stays
    // down until Release, which is what makes it a hold.
    void Press() {
        SimulatedInput::PointerDown(SimulatedInput::CenterOf(*button));
        Runner().Step();
    }
    void Release() {
        SimulatedInput::PointerUp(SimulatedInput::CenterOf(*button));
        Runner().Step();
    }
    // The step before the click gives buttons that a release has just switched on a frame before
    // the pointer reaches them.
    void Tap(engine::GameObject* target) {
        Runner().Step();
        SimulatedInput::ClickOn(*target);
        Runner().Step();
    }
    bool Offered() const { return panel->sendButton->ActiveSelf() && panel->cancelButton->ActiveSelf(); }
    float Scale() const { return panel->ObjectToHide()->Transform().localScale.x; }

    RecordingActions* actions = nullptr;
    VoiceChatHandler* panel = nullptr;
    engine::GameObject* button = nullptr;
};

TEST_F(VoicePanel, HoldingRecordsAndLettingGoOffersSendAndCancel) {
    EXPECT_FALSE(panel->IsShown());
    Press();
    EXPECT_EQ(actions->calls, std::vector<std::string>{"create"});
    EXPECT_TRUE(panel->IsShown());
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_TRUE(panel->recordingProgress->ActiveSelf());
    EXPECT_FALSE(panel->sendButton->ActiveSelf());
    RunTo(2.0);
    // The bar fills over the seven-second limit, so 2 s are 2 / 7. The tolerance of 0.01 is 0.07
    // s, enough for the frame in which the press arrived.
    EXPECT_NEAR(panel->progress->fillAmount, 2.0f / 7.0f, 0.01f);
    Release();
    EXPECT_EQ(actions->calls, (std::vector<std::string>{"create", "stop"}));
    EXPECT_TRUE(Offered());
    Run(1.0);
    EXPECT_NEAR(panel->progress->fillAmount, 2.0f / 7.0f, 0.01f) << "the recording update ended";
    Tap(panel->sendButton.Get());
    EXPECT_EQ(actions->calls, (std::vector<std::string>{"create", "stop", "send"}));
    EXPECT_EQ(actions->sent, (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_FALSE(panel->IsShown());
    EXPECT_FLOAT_EQ(Scale(), 0.0f);
    // Sending shrank the panel to scale 0, so a second press has to restore the scale as well as
    // switch the panel on.
    Press();
    EXPECT_FLOAT_EQ(Scale(), 1.0f) << "shown again at its size";
}

// Seven seconds stop the recording by themselves; the release after that keeps what was recorded.
TEST_F(VoicePanel, TheSevenSecondStopKeepsTheRecordingThroughTheRelease) {
    Press();
    RunTo(6.9);
    EXPECT_EQ(actions->calls, std::vector<std::string>{"create"});
    RunTo(7.1);
    EXPECT_EQ(actions->calls, (std::vector<std::string>{"create", "stop"}));
    EXPECT_TRUE(Offered());
    Release();
    // A press and release elsewhere on the panel, after the limit has already stopped the
    // recording. Neither this nor the release before it may stop again, since that would empty the
    // kept bytes.
    SimulatedInput::PointerDown(SimulatedInput::CenterOf(*panel->recordingProgress));
    SimulatedInput::PointerUp(SimulatedInput::CenterOf(*panel->recordingProgress));
    Runner().Step();
    EXPECT_EQ(actions->calls, (std::vector<std::string>{"create", "stop"})) << "no second stop";
    EXPECT_EQ(actions->kept, (std::vector<std::uint8_t>{1, 2, 3, 4}));
    Tap(panel->sendButton.Get());
    EXPECT_EQ(actions->sent, (std::vector<std::uint8_t>{1, 2, 3, 4}));
}

TEST_F(VoicePanel, CancelDropsTheRecording) {
    Press();
    Run(1.0);
    Release();
    Tap(panel->cancelButton.Get());
    EXPECT_EQ(actions->calls, (std::vector<std::string>{"create", "stop", "delete"}));
    EXPECT_TRUE(actions->kept.empty());
    EXPECT_FALSE(panel->IsShown());
}

TEST_F(VoicePanel, WithThePanelClosedTheRecordingIsSentAtOnce) {
    Press();
    Run(1.0);
    // Closes the panel while the button is still held. With no buttons left to choose from, the
    // release both stops and sends.
    panel->Hide();
    Release();
    EXPECT_EQ(actions->calls, (std::vector<std::string>{"create", "stop", "send"}));
    // A panel closed by something else than its own hide keeps recording up to the limit.
    Press();
    // Switches the object off directly, so the panel's own Hide does not run. The limit must still
    // be reached, and there too the recording is stopped and sent without asking.
    panel->ObjectToHide()->SetActive(false);
    RunTo(engine::Time::Now() + 7.1);
    EXPECT_EQ(actions->calls, (std::vector<std::string>{"create", "stop", "send", "create", "stop", "send"}))
        << "at the time limit too";
    Release();
    EXPECT_EQ(std::count(actions->calls.begin(), actions->calls.end(), "stop"), 2)
        << "the release after the limit does not stop again";
}

TEST_F(VoicePanel, ALetGoWithoutAPressDoesNothing) {
    // Tries the release both ways without a press: by calling the handler directly and through a
    // pointer event on the button.
    panel->OnVoiceButtonPointerUp();
    Release();
    EXPECT_TRUE(actions->calls.empty());
    // Takes the controller away. The press and release must then get by without the calls to it
    // and still show the panel.
    panel->prototype.Reset();
    Press();
    Release();
    EXPECT_TRUE(panel->IsShown()) << "without a controller the panel still works";
}

}  // namespace
