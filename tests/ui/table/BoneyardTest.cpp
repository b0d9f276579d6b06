// The boneyard panel, its indicator and the round's tile holders, on the real templates with a
// manual clock and taps where a player would tap.
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/SimulatedInput.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/ui/Button.h"
#include "engine/ui/DrawnSprites.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "gameplay/IPlayerActions.h"
#include "gameplay/handlers/GameStartHandler.h"
#include "tests/support/EngineFixture.h"
#include "ui/table/BoneyardTemplates.h"
#include "ui/table/DominoHolderSpacing.h"
#include "ui/table/DominosStackView.h"
#include "ui/table/RoundOverView.h"
#include "ui/table/StockView.h"

#include <memory>
#include <vector>

namespace {

using engine::SimulatedInput;
using Tessary::UI::DominosStackView;
using Tessary::UI::DominosStackViewData;

// Checks the boneyard panel by tapping its tile buttons and advancing the clock past its slides,
// then reading the panel's position, lock, button count and callback. ClosingRule stands in for
// the table controller and answers whether the panel may close, through a flag the tests flip. A
// test shows data carrying a callback that counts picks, waits for the slide in, and taps. Picks
// lock the panel, while the round-over event refills it. The picked places are static, so they
// outlast a single pick.
class ClosingRule : public engine::Component, public Tessary::Gameplay::IPlayerActions {
public:
    bool CanCloseBoneyard() override { return closable; }
    void CreateVoiceMessage() override {}
    void StopRecordingVoiceMessage() override {}
    void SendVoiceMessage() override {}
    void DeleteVoiceMessage() override {}
    bool closable = true;
};

class Boneyard : public testsupport::EngineFixture {
protected:
    Boneyard() {
        engine::DrawnSprites::Register();
        // A fixed seed makes random choices, such as which second tile is taken, the same in every
        // run.
        engine::Random::Seed(11);
        canvas = engine::Widgets::MakeCanvas("Canvas");
        rule = engine::GameObject::Create("Controller", canvas)->AddComponent<ClosingRule>();
        auto* object = engine::GameObject::Instantiate(Tessary::UI::BoneyardTemplates::DominosStack(), canvas);
        stack = object->GetComponent<DominosStackView>();
        // The panel holds its controller as a plain component; ClosingRule is both a component and
        // an IPlayerActions, so it can be assigned here and still answer the close question.
        stack->prototype = engine::Ptr<engine::Component>(rule);
        Runner().Step();
    }
    std::shared_ptr<DominosStackViewData> Data(int amount, int closed) {
        // The callback captures the fixture, so `picks` counts calls across all data objects made
        // here within one test.
        return std::make_shared<DominosStackViewData>(amount, closed, [this] { ++picks; });
    }
    float ContentX() const { return stack->ObjectToHide()->Child(0)->Transform().anchoredPosition.x; }
    engine::Button* Offered(std::size_t i) const { return stack->dominos.at(i).Get(); }
    // Counts the buttons actually visible, apart from the panel's own list, so the tests can check
    // that both agree.
    int ActiveButtons() const {
        int count = 0;
        for (engine::GameObject* child : stack->TileContainer->Children()) count += child->ActiveSelf() ? 1 : 0;
        return count;
    }
    void Tap(engine::Button* button) {
        SimulatedInput::ClickOn(button->GetGameObject());
        Runner().Step();
    }
    void Open(int amount, int closed) {
        stack->Show(Data(amount, closed));
        // Longer than the slide in, so the buttons are at their final places when a test reads a
        // position or taps.
        Runner().RunSeconds(0.9);
    }
    static glm::vec3 WorldOf(engine::Button* button) {
        glm::vec2 at = button->Transform().Position();
        return {at.x, at.y, 0.0f};
    }

    engine::GameObject* canvas = nullptr;
    ClosingRule* rule = nullptr;
    DominosStackView* stack = nullptr;
    int picks = 0;
};

TEST_F(Boneyard, ShowingSlidesInWithTheClosedTilesAndTheAllowedButtons) {
    struct Case {
        int closed;
        const char* closedText;
        int offered;
    };
    // The number offered depends on the closed tiles and not on the amount of 10: 14 - 3 = 11 and
    // 14 - 2 = 12. With none closed the label is empty rather than "+0".
    for (Case c : {Case{0, "", 14}, Case{3, "+3", 11}, Case{2, "+2", 12}}) {
        SCOPED_TRACE(c.closed);
        stack->Reset();
        EXPECT_FLOAT_EQ(ContentX(), stack->IsActive() ? 0.0f : DominosStackView::HIDDEN_X);
        stack->Show(Data(10, c.closed));
        EXPECT_TRUE(stack->IsActive());
        EXPECT_EQ(stack->closedAmountText->GetText(), c.closedText);
        EXPECT_EQ(stack->GetDominoCount(), c.offered) << "14 less the closed tiles";
        EXPECT_EQ(ActiveButtons(), c.offered);
        Runner().RunSeconds(0.85);
        EXPECT_FLOAT_EQ(ContentX(), 0.0f);
        stack->Hide();
        Runner().RunSeconds(0.85);
    }
}

TEST_F(Boneyard, APickRemembersWhereTheTileLayLocksAndReportsOnce) {
    Open(10, 0);
    engine::Button* first = Offered(3);
    // Read before the tap, because the pick deactivates this button and the panel must have
    // remembered the place it had.
    glm::vec3 at = WorldOf(first);
    Tap(first);
    EXPECT_EQ(picks, 1);
    EXPECT_TRUE(stack->IsLocked());
    EXPECT_FALSE(first->GetGameObject().ActiveSelf());
    EXPECT_EQ(stack->GetDominoCount(), 13);
    EXPECT_EQ(DominosStackView::PickedTilePosition()[0], at);
    EXPECT_EQ(DominosStackView::PickedTilePosition()[1], at) << "one tile taken: both places are its";
    Tap(Offered(0));
    EXPECT_EQ(picks, 1) << "locked until the draw is answered";
    EXPECT_EQ(stack->GetDominoCount(), 13);
}

TEST_F(Boneyard, WithTwoClosedTilesAPickTakesASecondOne) {
    Open(10, 2);
    ASSERT_EQ(stack->GetDominoCount(), 12);
    engine::Button* first = Offered(0);
    glm::vec3 at = WorldOf(first);
    Tap(first);
    EXPECT_EQ(picks, 1);
    // With two closed tiles one tap removes two buttons, 12 to 10, yet the callback runs once. The
    // second remembered place then belongs to another tile.
    EXPECT_EQ(stack->GetDominoCount(), 10);
    EXPECT_EQ(ActiveButtons(), 10);
    EXPECT_EQ(DominosStackView::PickedTilePosition()[0], at);
    EXPECT_NE(DominosStackView::PickedTilePosition()[1], at);
    // A later pick of one tile does not keep the second place of this one.
    stack->SetIsLocked(false);
    stack->Show(Data(10, 0));
    engine::Button* next = Offered(0);
    Tap(next);
    EXPECT_EQ(DominosStackView::PickedTilePosition()[1], WorldOf(next));
}

TEST_F(Boneyard, PicksThatCannotDrawChangeNothing) {
    struct Case {
        const char* name;
        int amount;
        bool callback;
        bool locked;
    };
    for (Case c : {Case{"nothing to draw", 0, true, false}, Case{"no callback", 5, false, false},
                   Case{"locked", 5, true, true}}) {
        SCOPED_TRACE(c.name);
        stack->SetIsLocked(c.locked);
        auto data = Data(c.amount, 0);
        // Clears the callback in the data before it is shown, to give a panel with tiles to draw
        // but no one to tell.
        if (!c.callback) data->OnDominoClicked = nullptr;
        stack->Show(data);
        Runner().RunSeconds(0.9);
        int before = stack->GetDominoCount();
        Tap(Offered(0));
        EXPECT_EQ(picks, 0);
        EXPECT_EQ(stack->GetDominoCount(), before);
        EXPECT_EQ(stack->IsLocked(), c.locked);
    }
}

TEST_F(Boneyard, TheLastTileCanBeDrawn) {
    // The lower edge of what can be drawn: an amount of 1 still allows a pick, while 0 in the test
    // above does not.
    Open(1, 0);
    Tap(Offered(0));
    EXPECT_EQ(picks, 1);
}

TEST_F(Boneyard, HidingSlidesOutThenClearsTheCallbackAndTheButtons) {
    auto data = Data(10, 0);
    stack->Show(data);
    Runner().RunSeconds(0.9);
    stack->Hide();
    // At 0.75 s the panel is still active and nearly out; 0.1 s later the slide has ended. The
    // clean-up belongs to that end, not to the call of Hide.
    Runner().RunSeconds(0.75);
    EXPECT_TRUE(stack->IsActive());
    EXPECT_GT(ContentX(), 1500.0f);
    Runner().RunSeconds(0.1);
    EXPECT_FALSE(stack->IsActive());
    EXPECT_FLOAT_EQ(ContentX(), DominosStackView::HIDDEN_X);
    // The panel empties the callback in the shared data object itself, so the caller's copy of the
    // pointer sees it too. Showing again needs data with a fresh callback.
    EXPECT_FALSE(data->OnDominoClicked);
    EXPECT_EQ(ActiveButtons(), 0);
    stack->Hide();
    Runner().RunSeconds(1.0);
    EXPECT_FALSE(stack->IsActive()) << "a hide while hidden does nothing";
}

// Shown again within the slide out, the panel stays open where it belongs, with its new callback.
TEST_F(Boneyard, ShowingAgainWithinTheSlideOutLeavesItOpen) {
    stack->Show(Data(10, 0));
    Runner().RunSeconds(0.9);
    stack->Hide();
    Runner().RunSeconds(0.4);
    int second = 0;
    stack->Show(std::make_shared<DominosStackViewData>(9, 0, [&] { ++second; }));
    // Runs well past the moment the interrupted slide out would have finished, so a leftover
    // ending that hid the panel or cleared the new callback would show up here.
    Runner().RunSeconds(1.0);
    EXPECT_TRUE(stack->IsActive());
    EXPECT_FLOAT_EQ(ContentX(), 0.0f);
    Tap(Offered(0));
    EXPECT_EQ(second, 1);
    EXPECT_EQ(picks, 0);
}

TEST_F(Boneyard, UpdatingNeedsShownDataAndKeepsItsCallback) {
    stack->UpdateView(5, 1);
    EXPECT_FALSE(stack->IsActive()) << "nothing shown, nothing to update";
    Open(10, 0);
    // Three closed tiles give 14 - 3 = 11 buttons. The update takes only the two numbers, so the
    // callback must come from the data shown before.
    stack->UpdateView(4, 3);
    EXPECT_EQ(stack->closedAmountText->GetText(), "+3");
    EXPECT_EQ(stack->GetDominoCount(), 11);
    Runner().RunSeconds(0.9);
    Tap(Offered(0));
    EXPECT_EQ(picks, 1) << "the callback carried over";
}

TEST_F(Boneyard, OtherPlayersDrawsTakeButtonsAwayAndTheRoundOverBringsThemBack) {
    // An opponent's draw with no buttons in the list must be harmless. Reset then rebuilds the
    // full 14, from which five draws leave 9.
    stack->dominos.clear();
    stack->RemoveDominosFromOpponent();
    stack->Reset();
    for (int i = 0; i < 5; ++i) stack->RemoveDominosFromOpponent();
    EXPECT_EQ(stack->GetDominoCount(), 9);
    EXPECT_EQ(ActiveButtons(), 9);
    Tessary::UI::RoundOverView::RoundOver().Raise();
    EXPECT_EQ(stack->GetDominoCount(), 14);
    EXPECT_EQ(ActiveButtons(), 14);
    engine::GameObject::DestroyImmediate(&stack->GetGameObject());
    Tessary::UI::RoundOverView::RoundOver().Raise();  // a destroyed panel no longer listens
    // The panel is also reachable through a static pointer, which must read as empty once the
    // panel is destroyed.
    EXPECT_FALSE(DominosStackView::dominosStackView());
}

TEST_F(Boneyard, TheCloseButtonAsksTheTableController) {
    Open(10, 0);
    engine::GameObject* close = stack->ObjectToHide()->FindChild("Content/Close");
    ASSERT_NE(close, nullptr);
    rule->closable = false;
    SimulatedInput::ClickOn(*close);
    Runner().RunSeconds(1.0);
    EXPECT_TRUE(stack->IsActive());
    rule->closable = true;
    SimulatedInput::ClickOn(*close);
    Runner().RunSeconds(1.0);
    EXPECT_FALSE(stack->IsActive());
    // With no controller assigned there is no one to refuse, so the close handler, called directly
    // here, hides the panel.
    stack->prototype.Reset();
    Open(10, 0);
    stack->OnCloseButtonClicked();
    Runner().RunSeconds(1.0);
    EXPECT_FALSE(stack->IsActive()) << "with no controller to ask";
}

TEST_F(Boneyard, TheIndicatorShowsTheCountLitOrTinted) {
    auto* object = engine::GameObject::Instantiate(Tessary::UI::BoneyardTemplates::Stock(), canvas);
    auto* stock = object->GetComponent<Tessary::UI::StockView>();
    EXPECT_FALSE(stock->ObjectToHide()->ActiveSelf());
    stock->Show(14);
    EXPECT_TRUE(stock->ObjectToHide()->ActiveSelf());
    EXPECT_EQ(stock->tilesAmount->GetText(), "14");
    stock->SetActivity(true);
    // The light and the tint exclude each other: SetActivity turns one on and the other off.
    EXPECT_TRUE(stock->lighting->ActiveSelf());
    EXPECT_FALSE(stock->tint->ActiveSelf());
    stock->SetActivity(false);
    EXPECT_FALSE(stock->lighting->ActiveSelf());
    EXPECT_TRUE(stock->tint->ActiveSelf());
}

TEST_F(Boneyard, TileHoldersAreSpacedAtRoundOverAndEmptiedWhenTheNextRoundStarts) {
    auto* holder = engine::GameObject::Create("Holder", canvas);
    // Kept inactive while its components are added, so the curve is in place before the holder
    // wakes and first spaces its tiles.
    holder->SetActive(false);
    auto* grid = holder->AddComponent<engine::GridLayoutGroup>();
    auto* spacing = holder->AddComponent<Tessary::UI::DominoHolderSpacing>();
    // The curve maps the number of tiles to the vertical spacing, falling by 5 for each: 4 tiles
    // give -20 and 5 give -25.
    spacing->YSpacing = engine::AnimationCurve::Linear(0.0f, 0.0f, 10.0f, -50.0f);
    holder->SetActive(true);
    for (int i = 0; i < 4; ++i) engine::GameObject::Create("Tile", holder);
    Runner().Step();
    EXPECT_NEAR(grid->spacing.y, -20.0f, 1e-4f) << "spaced when it starts";
    engine::GameObject::Create("Tile", holder);
    // The fifth tile alone does not have to change the spacing; the round-over event makes the
    // holder count its children again.
    Tessary::UI::RoundOverView::RoundOver().Raise();
    EXPECT_NEAR(grid->spacing.y, -25.0f, 1e-4f);
    EXPECT_FLOAT_EQ(grid->spacing.x, 0.0f);
    Tessary::Gameplay::Handlers::GameStartHandler::RoundOverHide().Raise();
    // The children are counted after a frame has passed, which gives their removal time to take
    // effect.
    Runner().Step();
    EXPECT_EQ(holder->ChildCount(), 0u);
    engine::GameObject::DestroyImmediate(holder);
    // Both events outlive the holder. Raising them after its destruction would call into a dead
    // object if it had not stopped listening.
    Tessary::UI::RoundOverView::RoundOver().Raise();
    Tessary::Gameplay::Handlers::GameStartHandler::RoundOverHide().Raise();
}

}  // namespace
