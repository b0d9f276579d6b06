/*
 * Drives the UI widgets on a bare canvas, both through their setters and through simulated pointer
 * and keyboard input. Listeners append what they are told to local lists, so the tests can check
 * the order and number of notifications as well as the final state. Setters act at once, while
 * simulated input is followed by a runner step before its effect is checked. Pointer tests that
 * use several widgets or open a list therefore also depend on where things lie on the canvas.
 */
#include "tests/support/EngineFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Scrollbar.h"
#include "engine/input/SimulatedInput.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/Widgets.h"

#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::KeyCode;
using engine::SimulatedInput;
using engine::Widgets;

// The constructor builds the canvas before a test body runs, so each test only adds the widgets it
// needs as children.
class WidgetBehaviour : public testsupport::EngineFixture {
protected:
    WidgetBehaviour() { canvas = Widgets::MakeCanvas("Canvas"); }
    GameObject* canvas;
};

using SliderTest = WidgetBehaviour;
using ToggleTest = WidgetBehaviour;
using InputFieldTest = WidgetBehaviour;

TEST_F(SliderTest, CodeSetsClampAndReportOnlyRealChanges) {
    auto* slider = Widgets::MakeSlider(canvas, "Slider", {600, 40}, 0, 10, 5);
    std::vector<float> changes;
    slider->OnValueChanged.Add([&](float v) { changes.push_back(v); });
    struct Step {
        float set;
        float expected;
    };
    // Starting from 5, these six sets give four notifications. The second 7 and the explicit 10
    // after the clamped 15 leave the value as it was, so they are not reported; -3 clamps to 0.
    const Step steps[] = {{7, 7}, {7, 7}, {15, 10}, {10, 10}, {-3, 0}, {0.25f, 0.25f}};
    for (const Step& s : steps) {
        slider->SetValue(s.set);
        EXPECT_EQ(slider->Value(), s.expected) << "set " << s.set;
    }
    EXPECT_EQ(changes, (std::vector<float>{7, 10, 0, 0.25f}));
    // Switching to whole numbers rounds the current 0.25 to 0 straight away, without waiting for
    // the next set.
    slider->SetWholeNumbers(true);
    EXPECT_EQ(slider->Value(), 0.0f);
    slider->SetValue(3.6f);
    EXPECT_EQ(slider->Value(), 4.0f);
    // The quiet set moves the value to 2 but tells nobody, so the last recorded change is still
    // the 4 that 3.6 was rounded to.
    slider->SetValueWithoutNotify(2);
    EXPECT_EQ(changes.back(), 4.0f);
    // Lowering the maximum pulls the silent 2 down to 1, and this clamp is reported like an
    // ordinary change.
    slider->SetMaxValue(1);
    EXPECT_EQ(slider->Value(), 1.0f) << "a narrower range clamps the value again";
    EXPECT_EQ(changes.back(), 1.0f);
}

TEST_F(SliderTest, AListenerMaySetTheValueAgain) {
    auto* slider = Widgets::MakeSlider(canvas, "Slider", {600, 40}, 0, 10, 0);
    std::vector<float> first, second;
    // The first listener snaps odd values up to the next even one.
    slider->OnValueChanged.Add([&](float v) {
        first.push_back(v);
        // The nested set ends after one level, because 3 becomes 4 and an even value is not set
        // again.
        if (static_cast<int>(v) % 2 == 1) slider->SetValue(v + 1);
    });
    slider->OnValueChanged.Add([&](float v) { second.push_back(v); });
    slider->SetValue(3);
    EXPECT_EQ(slider->Value(), 4.0f);
    EXPECT_EQ(first, (std::vector<float>{3, 4}));
    // The second listener hears 4 from the nested raise before the 3 of the outer one. Its last
    // notification is therefore older than the slider's value, so a listener that needs the
    // current value has to read it from the slider.
    EXPECT_EQ(second, (std::vector<float>{4, 3})) << "the inner change is told first, then the outer raise goes on";
}

TEST_F(SliderTest, PressingAndDraggingAlongTheTrackSetsTheValue) {
    auto* slider = Widgets::MakeSlider(canvas, "Slider", {1000, 60}, 0, 100, 0);
    std::vector<float> changes;
    slider->OnValueChanged.Add([&](float v) { changes.push_back(v); });
    Runner().Step();
    // Values map onto the handle's parent, not onto the slider's whole rectangle, so the pointer
    // positions are measured from that area. Averaging corner pairs gives the middle of its left
    // and right edges.
    auto* area = slider->handleRect->Parent();
    auto corners = area->Transform().GetWorldCorners();
    glm::vec2 left = (corners[0] + corners[1]) * 0.5f;
    glm::vec2 right = (corners[2] + corners[3]) * 0.5f;
    SimulatedInput::PointerDown(left + (right - left) * 0.25f);
    Runner().Step();
    EXPECT_NEAR(slider->Value(), 25.0f, 0.01f);
    // Both moves and the release arrive in one frame, yet each move has to be applied: the list
    // becomes 25, 80, 100. The last position lies 300 past the end and clamps to 100, and the
    // release at the same spot adds no change.
    SimulatedInput::PointerMove(left + (right - left) * 0.8f);
    SimulatedInput::PointerMove(right + glm::vec2(300, 0));
    SimulatedInput::PointerUp(right + glm::vec2(300, 0));
    Runner().Step();
    EXPECT_EQ(slider->Value(), 100.0f);
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_NEAR(changes[1], 80.0f, 0.01f);
    // The handle follows the value.
    EXPECT_EQ(slider->handleRect->Transform().anchorMin.x, 1.0f);
    slider->interactable = false;
    // A click at the left end would set 0 on an interactable slider, so an unchanged 100 shows
    // that the flag blocks the pointer.
    SimulatedInput::Click(left);
    Runner().Step();
    EXPECT_EQ(slider->Value(), 100.0f);
}

TEST_F(WidgetBehaviour, ScrollbarValuesStayInRangeAndOnSteps) {
    auto* bar = Widgets::MakeScrollbar(canvas, "Bar", {30, 400});
    std::vector<float> changes;
    bar->OnValueChanged.Add([&](float v) { changes.push_back(v); });
    bar->SetValue(1.4f);
    bar->SetValue(-2);
    // Five steps are the positions 0, 0.25, 0.5, 0.75 and 1, so 0.3 snaps to 0.25. The earlier
    // sets ran without this step count and show only the clamping to 0..1.
    bar->numberOfSteps = 5;
    bar->SetValue(0.3f);
    EXPECT_EQ(changes, (std::vector<float>{1.0f, 0.0f, 0.25f}));
}

TEST_F(ToggleTest, AGroupKeepsOneOnAndTellsEveryChange) {
    GameObject* holder = GameObject::Create("Group", canvas);
    auto* group = holder->AddComponent<engine::ToggleGroup>();
    std::vector<engine::Toggle*> toggles;
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        auto* t = Widgets::MakeToggle(canvas, "T" + std::to_string(i), "t", {300, 60}, i == 0);
        // The toggles are 60 high and 100 apart, so they don't overlap and a click reaches just
        // the one it aims at.
        t->Transform().anchoredPosition = {0, i * 100.0f};
        t->SetGroup(group);
        // The listener is added after the toggle joins the group, so nothing raised while joining
        // gets into the list. It captures i by value because it outlives the loop pass.
        t->OnValueChanged.Add([&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? " on" : " off")); });
        toggles.push_back(t);
    }
    SimulatedInput::ClickOn(toggles[2]->GetGameObject());
    Runner().Step();
    // The toggle that was on is told first, then the new one.
    EXPECT_EQ(changes, (std::vector<std::string>{"0 off", "2 on"}));
    EXPECT_TRUE(toggles[2]->graphic->Enabled());
    EXPECT_FALSE(toggles[0]->graphic->Enabled());
    changes.clear();
    SimulatedInput::ClickOn(toggles[2]->GetGameObject());
    Runner().Step();
    EXPECT_TRUE(toggles[2]->IsOn()) << "the group does not allow switching the last one off";
    EXPECT_TRUE(changes.empty());
    // With this flag set the group accepts having no toggle on, so the same switch-off that was
    // refused above now goes through and is reported.
    group->allowSwitchOff = true;
    toggles[2]->SetIsOn(false);
    EXPECT_FALSE(group->AnyTogglesOn());
    EXPECT_EQ(changes, (std::vector<std::string>{"2 off"}));
}

TEST_F(WidgetBehaviour, ButtonsTellEveryListenerUntilTheyAreAllRemoved) {
    auto* button = Widgets::MakeButton(canvas, "B", "B", {200, 80});
    int a = 0, b = 0;
    button->OnClick.Add([&] { ++a; });
    button->OnClick.Add([&] { ++b; });
    SimulatedInput::ClickOn(button->GetGameObject());
    Runner().Step();
    // The click after this must reach neither listener, which is why both counters are still 1
    // below.
    button->OnClick.RemoveAll();
    SimulatedInput::ClickOn(button->GetGameObject());
    Runner().Step();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    // A fresh listener is needed here: without one, the counter would stay at 1 whether or not the
    // flag worked. The flag has to stop both a press from code and a click.
    button->OnClick.Add([&] { ++a; });
    button->interactable = false;
    button->Press();
    SimulatedInput::ClickOn(button->GetGameObject());
    Runner().Step();
    EXPECT_EQ(a, 1);
}

TEST_F(WidgetBehaviour, ADropdownListPicksAnOptionAndClosesOnAClickElsewhere) {
    auto* dropdown = Widgets::MakeDropdown(canvas, "Dropdown", {"Red", "Green", "Blue"}, {400, 80});
    dropdown->Transform().anchoredPosition = {0, 200};
    std::vector<int> changes;
    dropdown->OnValueChanged.Add([&](int v) { changes.push_back(v); });
    EXPECT_EQ(dropdown->captionText->GetText(), "Red");
    SimulatedInput::ClickOn(dropdown->GetGameObject());
    Runner().Step();
    ASSERT_TRUE(dropdown->IsExpanded());
    auto items = dropdown->ListItems();
    ASSERT_EQ(items.size(), 3u);
    // List items follow the order of the options, so index 2 is "Blue" and becomes the value.
    SimulatedInput::ClickOn(*items[2]);
    Runner().Step();
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->Value(), 2);
    EXPECT_EQ(dropdown->captionText->GetText(), "Blue");
    SimulatedInput::ClickOn(dropdown->GetGameObject());
    Runner().Step();
    // This point lies outside the open list, so the click closes it without choosing, and no
    // change is recorded.
    SimulatedInput::Click({50, 50});
    Runner().Step();
    EXPECT_FALSE(dropdown->IsExpanded());
    // Index 7 clamps to 2, which is already the value, so only the later set to 0 joins the 2 from
    // the click in the list.
    dropdown->SetValue(7);
    EXPECT_EQ(dropdown->Value(), 2) << "clamped to the last option, so no change";
    dropdown->SetValue(0);
    EXPECT_EQ(changes, (std::vector<int>{2, 0}));
}

// Adds one input field whose change and end-of-edit texts are recorded in separate lists. The
// listeners capture the fixture itself, so the field must not outlive those lists.
class InputFieldFixture : public WidgetBehaviour {
protected:
    InputFieldFixture() {
        field = Widgets::MakeInputField(canvas, "Field", "Name", {800, 80});
        field->OnValueChanged.Add([this](const std::string& t) { changes.push_back(t); });
        field->OnEndEdit.Add([this](const std::string& t) { ends.push_back(t); });
    }
    // The field goes before the lists its listeners write to (a focused field ends its edit when
    // it is destroyed).
    ~InputFieldFixture() override { GameObject::DestroyImmediate(canvas); }
    // Focus comes from a real click and is in place once the step has run.
    void Focus() {
        SimulatedInput::ClickOn(field->GetGameObject());
        Runner().Step();
    }
    // Sends all keys within one frame, so they must be handled in the order given: Left, Left,
    // Backspace moves twice and then deletes at the new caret.
    void Keys(std::initializer_list<KeyCode> keys) {
        for (KeyCode k : keys) SimulatedInput::PressKey(k);
        Runner().Step();
    }
    engine::InputField* field;
    std::vector<std::string> changes;
    std::vector<std::string> ends;
};

TEST_F(InputFieldFixture, TypingEditsWholeCharactersAtTheCaret) {
    Focus();
    ASSERT_TRUE(field->IsFocused());
    EXPECT_TRUE(engine::Input::TextInputWanted());
    SimulatedInput::Type("Привет");
    Runner().Step();
    EXPECT_EQ(field->GetText(), "Привет");
    // The caret counts characters, not bytes: these six Cyrillic letters take twelve bytes in
    // UTF-8.
    EXPECT_EQ(field->CaretPosition(), 6u);
    // The caret goes from 6 to 4, and Backspace removes the fourth letter, leaving it at 3. That
    // is where the emoji is inserted next.
    Keys({KeyCode::LeftArrow, KeyCode::LeftArrow, KeyCode::Backspace});
    EXPECT_EQ(field->GetText(), "Приет");
    SimulatedInput::Type("😀");
    Runner().Step();
    EXPECT_EQ(field->GetText(), "При😀ет");
    Keys({KeyCode::Home, KeyCode::Delete});
    EXPECT_EQ(field->GetText(), "ри😀ет");
    // Shift+End selects to the end; typing replaces the selection in one change.
    SimulatedInput::KeyDown(KeyCode::LeftShift);
    // Home left the caret at 0, so Shift+Right selects the first letter and Shift+End extends the
    // same selection over the whole text.
    SimulatedInput::PressKey(KeyCode::RightArrow);
    SimulatedInput::PressKey(KeyCode::End);
    SimulatedInput::KeyUp(KeyCode::LeftShift);
    Runner().Step();
    EXPECT_TRUE(field->HasSelection());
    changes.clear();
    SimulatedInput::Type("ok");
    Runner().Step();
    EXPECT_EQ(field->GetText(), "ok");
    EXPECT_EQ(changes, (std::vector<std::string>{"ok"}));
    Keys({KeyCode::Return});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"ok"}));
    EXPECT_FALSE(engine::Input::TextInputWanted());
}

TEST_F(InputFieldFixture, ContentTypesFilterAndPasswordsAreMasked) {
    struct Case {
        engine::InputField::ContentType type;
        int limit;
        const char* typed;
        const char* text;
        const char* shown;
    };
    // A limit of 0 means no limit. A minus sign is kept only at the start of an integer, so
    // "-12a-3" becomes "-123". Masking gives one asterisk per character, so the six Cyrillic
    // letters show six and not twelve.
    const Case cases[] = {
        {engine::InputField::ContentType::Standard, 0, "a b\tc", "a bc", "a bc"},
        {engine::InputField::ContentType::IntegerNumber, 0, "-12a-3", "-123", "-123"},
        {engine::InputField::ContentType::Pin, 0, "12ab34", "1234", "****"},
        {engine::InputField::ContentType::Password, 0, "пароль", "пароль", "******"},
        {engine::InputField::ContentType::EmailAddress, 0, "a @b.c", "a@b.c", "a@b.c"},
        {engine::InputField::ContentType::Standard, 3, "abcdef", "abc", "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        field->SetText("");
        field->contentType = c.type;
        field->characterLimit = c.limit;
        // Clearing the text doesn't end the edit, so a click is needed only when the field has no
        // focus.
        if (!field->IsFocused()) Focus();
        SimulatedInput::Type(c.typed);
        Runner().Step();
        EXPECT_EQ(field->GetText(), c.text);
        EXPECT_EQ(field->DisplayText(), c.shown);
        EXPECT_EQ(field->textComponent->GetText(), c.shown);
    }
}

TEST_F(InputFieldFixture, EscapeRestoresTheTextAndCodeSetsNotify) {
    field->SetText("start");
    EXPECT_EQ(changes, (std::vector<std::string>{"start"}));
    EXPECT_FALSE(field->placeholder->Enabled());
    Focus();
    SimulatedInput::Type("ed");
    Runner().Step();
    // Escape brings back the text the field had when it gained focus, and the end-of-edit listener
    // receives that restored text instead of "started".
    Keys({KeyCode::Escape});
    EXPECT_EQ(field->GetText(), "start");
    EXPECT_EQ(ends, (std::vector<std::string>{"start"}));
    field->SetText("");
    EXPECT_TRUE(field->placeholder->Enabled());
    // The last entry is still the empty text from the set above, which shows that this one
    // notified nobody.
    field->SetTextWithoutNotify("quiet");
    EXPECT_EQ(changes.back(), "");
}

TEST_F(InputFieldFixture, ASuppressedDeviceKeyboardIsNotAskedFor) {
    field->hideDeviceKeyboard = true;
    Focus();
    EXPECT_TRUE(field->IsFocused());
    EXPECT_FALSE(engine::Input::TextInputWanted());
    // A press elsewhere ends the edit.
    SimulatedInput::Click({30, 30});
    Runner().Step();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ends.size(), 1u);
}

}  // namespace
