// The small widgets of the menus as a player meets them: captions that follow their button, the
// store's tabs, a toggle that remembers, scroll arrows and steps, a spinning coin, and the store's
// simple sections.
#include "engine/core/GameObject.h"
#include "engine/input/SimulatedInput.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Widgets.h"
#include "foundation/serialization/SaverAndLoader.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"
#include "ui/lobby/currency/GoodiesStoreView.h"
#include "ui/lobby/currency/RealCurrencyView.h"
#include "ui/lobby/widgets/ButtonTextHelper.h"
#include "ui/lobby/widgets/CachedStateToggle.h"
#include "ui/lobby/widgets/CollectionEditionItem.h"
#include "ui/lobby/widgets/CustomButtonPress.h"
#include "ui/lobby/widgets/HandArrowController.h"
#include "ui/lobby/widgets/ManualScrollHelper.h"
#include "ui/lobby/widgets/Rotate.h"

#include <cmath>
#include <functional>

namespace {

using Common::Serialization::SaverAndLoader;
using engine::Color;
using engine::GameObject;
using engine::Widgets;
using Tessary::UI::TextGradient;

// Builds each widget in code on a canvas, drives it with simulated pointer events and hand-stepped
// frames, then reads back gradients, sprites, stored values and angles. The fixture supplies the
// canvas, a temporary data folder and the frame runner; CaptionedButton goes through Built, so a
// widget's fields are filled before its components are created. Pointer tests let the layout
// settle first, since they aim at the centre of a placed object. The three gradients differ in
// every colour, so a caption can match just one of them.
const TextGradient NORMAL = TextGradient::Vertical(Color::Bytes(10, 10, 10), Color::Bytes(20, 20, 20));
const TextGradient PRESSED = TextGradient::Vertical(Color::Bytes(200, 0, 0), Color::Bytes(150, 0, 0));
const TextGradient DISABLED = TextGradient::Vertical(Color::Bytes(90, 90, 90), Color::Bytes(80, 80, 80));

class WidgetsTest : public testsupport::EngineFixture {
protected:
    WidgetsTest() { canvas = Widgets::MakeCanvas("Canvas"); }

    // Objects whose components are created once `build` has made them all, as a scene's are.
    static GameObject* Built(GameObject* parent, const std::function<void(GameObject&)>& build) {
        // Going through a prefab matters for widgets that read their fields as they wake: `build`
        // assigns the references first. A component added straight to a live object has no such
        // grace, which is why the second half of the toggle test has to enable it again.
        return GameObject::Instantiate(engine::Prefab{"Built", build}, parent);
    }
    // A button with its caption; the widget of type W goes on it before the button, with the
    // looks `setUp` gives it.
    template <typename W>
    W* CaptionedButton(engine::Button*& button, engine::Text*& caption, const std::function<void(W&)>& setUp,
                       GameObject* parent = nullptr) {
        // The lambda runs inside Instantiate, so by the time Built returns, `widget` and the two
        // reference parameters point at the new objects. `setUp` runs last, when the caption is
        // already linked, and may overwrite anything set before it.
        W* widget = nullptr;
        Built(parent ? parent : canvas, [&](GameObject& root) {
            root.Transform().Place({0.5f, 0.5f}, {300, 100});
            auto* image = root.AddComponent<engine::Image>();
            widget = root.AddComponent<W>();
            button = root.AddComponent<engine::Button>();
            button->targetGraphic = engine::Ptr<engine::Graphic>(image);
            caption = Widgets::MakeText(&root, "Text", "Play", 40, {300, 100});
            widget->_buttonText = engine::Ptr<engine::Text>(caption);
            setUp(*widget);
        });
        return widget;
    }
    // Two frames give created objects time to start and be laid out before a test aims a pointer
    // at them.
    void Settle() { Runner().RunFrames(2); }

    testsupport::TempDataFolder data;
    GameObject* canvas = nullptr;
};

TEST_F(WidgetsTest, ACaptionFollowsItsButtonsState) {
    engine::Button* button = nullptr;
    engine::Text* caption = nullptr;
    CaptionedButton<Tessary::UI::ButtonTextHelper>(button, caption, [](Tessary::UI::ButtonTextHelper& helper) {
        helper._normalGradient = NORMAL;
        helper._pressedGradient = PRESSED;
        helper._disabledGradient = DISABLED;
    });
    Settle();
    EXPECT_TRUE(NORMAL.IsOn(*caption)) << "the first value of the watch";

    // Taken once and reused for every press below, because the button does not move during the
    // test. Each pointer event needs a Step after it before the caption is read.
    glm::vec2 at = engine::SimulatedInput::CenterOf(button->GetGameObject());
    engine::SimulatedInput::PointerDown(at);
    Runner().Step();
    EXPECT_TRUE(PRESSED.IsOn(*caption)) << "pressed";
    engine::SimulatedInput::PointerUp(at);
    Runner().Step();
    EXPECT_TRUE(NORMAL.IsOn(*caption)) << "released";

    // Set directly, with no event from the test, so the caption has to pick the change up by
    // itself in the next frame.
    button->interactable = false;
    Runner().Step();
    EXPECT_TRUE(DISABLED.IsOn(*caption)) << "off: the disabled look at the next frame";
    engine::SimulatedInput::PointerDown(at);
    Runner().Step();
    EXPECT_TRUE(DISABLED.IsOn(*caption)) << "a press on a button that is off changes nothing";
    engine::SimulatedInput::PointerUp(at);
    Runner().Step();
    EXPECT_TRUE(DISABLED.IsOn(*caption));

    button->interactable = true;
    Runner().Step();
    EXPECT_TRUE(NORMAL.IsOn(*caption)) << "on again";
}

TEST_F(WidgetsTest, StoreTabsShowTheActiveLookOnThePressedTabOnly) {
    auto on = engine::Sprites::White();
    auto off = engine::Sprites::Placeholder();
    GameObject* bar = GameObject::Create("Tabs", canvas);
    auto* tabs = bar->AddComponent<Tessary::UI::GoodiesStoreView>();
    std::vector<engine::Text*> captions;
    std::vector<engine::Button*> buttons;
    for (int i = 0; i < 3; ++i) {
        engine::Button* button = nullptr;
        engine::Text* caption = nullptr;
        // Each pass builds one tab under the bar rather than the canvas. The bar knows its tabs by
        // their order in `_buttons`, so index i there, in `captions` and in `buttons` means the
        // same tab.
        auto* press = CaptionedButton<Tessary::UI::CustomButtonPress>(
            button, caption,
            [&](Tessary::UI::CustomButtonPress& tab) {
                tab._normalGradient = NORMAL;
                tab._pressedGradient = PRESSED;
                tab._activeButtonSprite = on;
                tab._inactiveButtonSprite = off;
            },
            bar);
        // Puts the tabs at -320, 0 and 320. Being 300 wide they leave gaps of 20, so a press at
        // the centre of one cannot land on a neighbour.
        button->Transform().anchoredPosition = {i * 320.0f - 320.0f, 0};
        tabs->_buttons.emplace_back(press);
        captions.push_back(caption);
        buttons.push_back(button);
    }
    auto sprite = [&](int i) { return buttons[static_cast<std::size_t>(i)]->GetGameObject().GetComponent<engine::Image>()->sprite; };
    // Showing the bar selects the first tab: index 0 gets the active sprite and pressed gradient,
    // the other two the inactive pair.
    tabs->Show();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sprite(i), i == 0 ? on : off) << i;
        EXPECT_TRUE((i == 0 ? PRESSED : NORMAL).IsOn(*captions[static_cast<std::size_t>(i)])) << i;
    }
    // A press shows the active look at once; the bar then marks that tab alone.
    Settle();
    glm::vec2 at = engine::SimulatedInput::CenterOf(buttons[2]->GetGameObject());
    engine::SimulatedInput::PointerDown(at);
    Runner().Step();
    EXPECT_EQ(sprite(2), on);
    EXPECT_EQ(sprite(0), on) << "the press alone does not change the others";
    engine::SimulatedInput::PointerUp(at);
    Runner().Step();
    // The test tells the bar which tab was pressed by calling its handler itself. This is the step
    // that takes the active look off tab 0, which the pointer press had left on.
    tabs->OnButtonPressed(2);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(sprite(i), i == 2 ? on : off) << i;

    // Without a button a tab keeps its look.
    Tessary::UI::CustomButtonPress loose;
    // This tab was never given a button, image or caption, so both calls must cope with empty
    // references. The test passes if neither crashes.
    loose.SetActiveSprite();
    loose.SetInActiveSprite();
}

TEST_F(WidgetsTest, ACachedToggleRemembersItsState) {
    struct Case {
        const char* name;
        std::optional<int> stored;
        bool on;
    };
    // Only a stored 1 means on; 0 and an unexpected 2 both read as off. With no stored value the
    // toggle defaults to on.
    const Case cases[] = {{"nothing stored", std::nullopt, true}, {"stored 1", 1, true}, {"stored 0", 0, false},
                          {"stored 2", 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left, so that "nothing stored" really starts from nothing
        // and no case depends on the order of the table.
        SaverAndLoader::RemoveData("Sound_Toggle");
        if (c.stored) SaverAndLoader::Save("Sound_Toggle", *c.stored);
        engine::Toggle* toggle = nullptr;
        GameObject* row = Built(canvas, [&](GameObject& root) {
            // The toggle starts in the opposite state to the expected one, so the check can pass
            // only if the cached component changed it.
            toggle = Widgets::MakeToggle(&root, "Toggle", "Sound", {300, 60}, !c.on);
            auto* cached = root.AddComponent<Tessary::UI::CachedStateToggle>();
            cached->key = "Sound_Toggle";
            cached->toggle = engine::Ptr<engine::Toggle>(toggle);
        });
        EXPECT_EQ(toggle->IsOn(), c.on);
        GameObject::DestroyImmediate(row);
    }

    // Switched off, it stores 0, and the next enabling starts off.
    SaverAndLoader::RemoveData("Sound_Toggle");
    engine::Toggle* toggle = Widgets::MakeToggle(canvas, "Toggle", "Sound", {300, 60}, false);
    auto* cached = toggle->GetGameObject().AddComponent<Tessary::UI::CachedStateToggle>();
    cached->key = "Sound_Toggle";
    cached->toggle = engine::Ptr<engine::Toggle>(toggle);
    // Links the toggle to the cache by hand; without this listener the click below would flip the
    // toggle but store nothing.
    toggle->OnValueChanged.Add([cached](bool) { cached->OnStateChanged(); });
    // The component was added before its key and toggle were assigned. Disabling and enabling it
    // makes it read the store again with both in place; nothing is stored, so the toggle, made
    // off, turns on.
    cached->SetEnabled(false);
    cached->SetEnabled(true);
    EXPECT_TRUE(toggle->IsOn());
    Settle();
    engine::SimulatedInput::ClickOn(toggle->GetGameObject());
    Settle();
    EXPECT_FALSE(toggle->IsOn());
    // The fallback of -1 tells a stored 0 apart from a missing entry.
    EXPECT_EQ(SaverAndLoader::Load("Sound_Toggle", -1), 0);
    toggle->GetGameObject().SetActive(false);
    // Sets the toggle on without raising its event, so the stored 0 is not overwritten. Activating
    // the object must then bring back off from the store.
    toggle->SetIsOnWithoutNotify(true);
    toggle->GetGameObject().SetActive(true);
    EXPECT_FALSE(toggle->IsOn());
}

TEST_F(WidgetsTest, ScrollArrowsShowWhereContentIsHidden) {
    struct Case {
        const char* name;
        float contentWidth;
        float contentX;  // the content's left edge from the viewport's
        bool left;
        bool right;
    };
    // An arrow is expected where content reaches past that side of the 1000 wide window. At x =
    // -500, content 2000 wide spans -500 to 1500, so both sides hide some; at -1000 it spans -1000
    // to 1000 and only the left does. An exact fit shows neither arrow.
    const Case cases[] = {
        {"narrower than the window", 400, 100, false, false},
        {"exactly the window", 1000, 0, false, false},
        {"wider, at its start", 2000, 0, false, true},
        {"wider, in the middle", 2000, -500, true, true},
        {"wider, at its end", 2000, -1000, true, false},
    };
    GameObject* viewport = GameObject::Create("Viewport", canvas);
    viewport->Transform().Place({0.5f, 0.5f}, {1000, 300});
    GameObject* content = GameObject::Create("Content", viewport);
    auto* arrows = canvas->AddComponent<Assets::InternalAssets::Scripts::UI::HandArrowController>();
    arrows->viewport = engine::Ptr<GameObject>(viewport);
    arrows->content = engine::Ptr<GameObject>(content);
    engine::Image* left = Widgets::MakeImage(canvas, "Left", "", {50, 50});
    engine::Image* right = Widgets::MakeImage(canvas, "Right", "", {50, 50});
    arrows->leftArrow = engine::Ptr<engine::Image>(left);
    arrows->rightArrow = engine::Ptr<engine::Image>(right);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        content->Transform().Place({0.0f, 0.5f}, {c.contentWidth, 300});
        // With the pivot on the left edge, anchoredPosition.x places that edge directly, which is
        // what contentX means. A centred pivot would shift every case by half the width.
        content->Transform().pivot = {0.0f, 0.5f};
        content->Transform().anchoredPosition = {c.contentX, 0};
        Runner().Step();
        EXPECT_EQ(left->Enabled(), c.left);
        EXPECT_EQ(right->Enabled(), c.right);
    }
}

TEST_F(WidgetsTest, ScrollStepsMoveByTheirDeltaWithinTheRange) {
    engine::ScrollRect* scroll = Widgets::MakeScrollView(canvas, "List", {600, 400});
    // Twenty lines of 60 make at least 1200 units of content in a view 400 high, so there is
    // something to scroll and the normalized position has a meaning.
    for (int i = 0; i < 20; ++i) Widgets::MakeText(scroll->content.Get(), "Line" + std::to_string(i), "line", 30, {560, 60});
    auto* steps = scroll->GetGameObject().AddComponent<ManualScrollHelper>();
    Settle();
    scroll->SetVerticalNormalizedPosition(0.5f);
    steps->ScrollDown();
    // One step is 0.05 of the normalized range, and 1 is the top: down goes from 0.5 to 0.45, and
    // two steps up from there reach 0.55.
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.45f, 1e-4);
    steps->ScrollUp();
    steps->ScrollUp();
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.55f, 1e-4);
    scroll->SetVerticalNormalizedPosition(1.0f);
    // A step up from the top would give 1.05. The frames run afterwards let the scroll area bring
    // the position back to 1 before it is read.
    steps->ScrollUp();
    Settle();
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-4) << "the scroll area keeps its range";
}

TEST_F(WidgetsTest, ASpinTurnsAtAHundredDegreesASecondAndWrapsAt360) {
    engine::Image* coin = Widgets::MakeImage(canvas, "Coin", "", {100, 100});
    // A scale other than 1 and a rotation other than 0 show that the spin multiplies the starting
    // width and leaves the other two values alone.
    coin->Transform().localScale = {2.0f, 2.0f, 1.0f};
    coin->Transform().localRotation = 30.0f;
    auto* spin = coin->GetGameObject().AddComponent<Rotate>();
    struct Step {
        double seconds;
        float y;
    };
    // The first frame runs at once: its time counts too.
    Runner().Step(0.0);
    // The seconds are added to the angle reached so far, at 100 degrees each: 30, then 30 + 60 =
    // 90, then 90 + 120 = 210. The fourth step adds 180 to make 390, which wraps to 30, and the
    // last adds a full 360 and ends at 30 again.
    const Step steps[] = {{0.3, 30.0f}, {0.6, 90.0f}, {1.2, 210.0f}, {1.8, 30.0f}, {3.6, 30.0f}};
    for (const auto& s : steps) {
        Runner().Step(s.seconds);
        EXPECT_NEAR(spin->angle.y, s.y, 1e-3) << "after " << s.seconds;
        EXPECT_GE(spin->angle.y, 0.0f);
        EXPECT_LT(spin->angle.y, 360.0f);
        // The turn is drawn by squeezing the width by the cosine of the angle: at 90 degrees it is
        // 0, and at 210 about -1.73, a mirrored coin.
        EXPECT_NEAR(coin->Transform().localScale.x, 2.0f * std::cos(s.y * static_cast<float>(M_PI) / 180.0f), 1e-3);
        EXPECT_FLOAT_EQ(coin->Transform().localScale.y, 2.0f) << "the height stays";
        EXPECT_FLOAT_EQ(coin->Transform().localRotation, 30.0f) << "the turn about the screen's axis stays";
    }
    // An hour of spinning keeps the angle in range.
    for (int i = 0; i < 60; ++i) Runner().Step(60.0);
    EXPECT_GE(spin->angle.y, 0.0f);
    EXPECT_LT(spin->angle.y, 360.0f);
}

TEST_F(WidgetsTest, ACollectionItemTakesItselfOffTheScreen) {
    GameObject* item = GameObject::Create("Item", canvas);
    item->AddComponent<Tessary::UI::CollectionEditionItem>();
    // No frame is run in between: the item is already inactive when AddComponent returns.
    EXPECT_FALSE(item->ActiveSelf());
}

TEST_F(WidgetsTest, TheCashDeskEchoesItsSlidersAndEmptiesItsFields) {
    Tessary::UI::RealCurrencyView* view = nullptr;
    engine::Slider *cashIn = nullptr, *cashOut = nullptr;
    engine::Text *inText = nullptr, *outText = nullptr;
    engine::InputField *inField = nullptr, *outField = nullptr;
    Built(canvas, [&](GameObject& root) {
        view = root.AddComponent<Tessary::UI::RealCurrencyView>();
        // The sliders start at 250 and 300 and the texts at "?", so the 1s read after Show must
        // come from Show and not from the set-up.
        cashIn = Widgets::MakeSlider(&root, "CashIn", {500, 40}, 1, 1000, 250);
        cashOut = Widgets::MakeSlider(&root, "CashOut", {500, 40}, 1, 1000, 300);
        inText = Widgets::MakeText(&root, "InValue", "?", 40, {200, 60});
        outText = Widgets::MakeText(&root, "OutValue", "?", 40, {200, 60});
        inField = Widgets::MakeInputField(&root, "InAmount", "", {400, 80});
        outField = Widgets::MakeInputField(&root, "OutAmount", "", {400, 80});
        view->cashInSlider = engine::Ptr<engine::Slider>(cashIn);
        view->cashOutSlider = engine::Ptr<engine::Slider>(cashOut);
        view->cashInTextValue = engine::Ptr<engine::Text>(inText);
        view->cashOutTextValue = engine::Ptr<engine::Text>(outText);
        view->cashInCustomInput = engine::Ptr<engine::InputField>(inField);
        view->cashOutCustomInput = engine::Ptr<engine::InputField>(outField);
    });

    view->Show();
    EXPECT_FLOAT_EQ(cashIn->Value(), 1.0f);
    EXPECT_FLOAT_EQ(cashOut->Value(), 1.0f);
    EXPECT_EQ(inText->GetText(), "1");
    EXPECT_EQ(outText->GetText(), "1");
    cashIn->SetValue(42.9f);
    EXPECT_EQ(inText->GetText(), "42") << "truncated";
    EXPECT_EQ(outText->GetText(), "1");

    inField->SetText("500");
    // Raises the end of an edit by hand, as setting the text alone does not stand for the player
    // finishing. The handler must leave the field empty for the next amount.
    inField->OnEndEdit.Raise("500");
    EXPECT_EQ(inField->GetText(), "");
    outField->SetText("7");
    outField->OnEndEdit.Raise("7");
    EXPECT_EQ(outField->GetText(), "");
    // Neither button has a visible result to check here; the test asks that both handlers run
    // without logging an error.
    view->OnCashInButtonClicked();
    view->OnDeleteButtonClicked();
    EXPECT_EQ(log.Errors(), 0);
}

}  // namespace
