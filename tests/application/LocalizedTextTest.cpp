/*
 * Checks how text widgets take translations from a small table, follow language changes, and
 * behave when an id, a translation or the manager itself is absent. Most tests put a manager into
 * the container, then make a label whose component gets its id before the frame that starts it, so
 * that start can already translate. Language changes are checked without a further frame, because
 * components must react inside the call. The second fixture reuses the table and canvas for the
 * component that formats a value into its translation.
 */
#include "application/localization/LocalizationManager.h"
#include "application/localization/LocalizedText.h"
#include "application/localization/LocalizedTextWithValue.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "foundation/container/ContainerManager.h"
#include "foundation/serialization/SaverAndLoader.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

#include <memory>
#include <string>

namespace {

using Container::ContainerManager;
using engine::GameObject;
using engine::Widgets;
using Tessary::Localization::LocalizationManager;
using Tessary::Localization::LocalizedText;
using Tessary::Localization::LocalizedTextWithValue;

// The header names the codes given to ChangeLanguage. ID_ONLY_EN has an empty Russian cell,
// ID_GAMES takes one value at index 0, and ID_BROKEN asks for index 1, which a single value cannot
// fill. ID_UNKNOWN must stay out of the table, since several tests rely on its lookup failing.
const std::string kTable =
    "id,en,ru\n"
    "ID_YES,Yes,Да\n"
    "ID_ONLY_EN,English only,\n"
    "ID_GAMES,Games: {0},Игры: {0}\n"
    "ID_BROKEN,Games: {1},Игры: {1}\n";

class LocalizedTextTest : public testsupport::EngineFixture {
protected:
    LocalizedTextTest() { canvas = Widgets::MakeCanvas("Canvas"); }
    // The container is reached through static calls, so a manager left in it would still be found
    // by the next test, and one test here depends on starting with none.
    ~LocalizedTextTest() override { ContainerManager::Clear(); }

    // Adds the manager directly to the container, bypassing LocalizationManager::Register, so
    // components that have already started are not told of it. Call this before making a label
    // that should follow the language.
    std::shared_ptr<LocalizationManager> RegisterManager() {
        auto manager = std::make_shared<LocalizationManager>(kTable);
        ContainerManager::Add<LocalizationManager>(manager);
        return manager;
    }

    // A text widget showing `sceneText` with a LocalizedText for `id`, started by one frame.
    std::pair<engine::Text*, LocalizedText*> MakeLabel(const std::string& id, const std::string& sceneText, bool caps = false) {
        auto* text = Widgets::MakeText(canvas, "Label", sceneText, 30, {400, 60});
        auto* localized = text->GetGameObject().AddComponent<LocalizedText>();
        // The fields are filled before the frame because the start reads them. `text` is left
        // unset on purpose: a component whose widget is already bound skips the translation at
        // start.
        localized->textId = id;
        localized->textAllCaps = caps;
        Runner().Step();
        return {text, localized};
    }

    testsupport::TempDataFolder data;
    GameObject* canvas = nullptr;
};

TEST_F(LocalizedTextTest, ShowsTheTranslationAndFollowsLanguageChanges) {
    auto manager = RegisterManager();
    auto [text, localized] = MakeLabel("ID_YES", "scene text");
    EXPECT_EQ(text->GetText(), "Yes");

    manager->ChangeLanguage("ru");
    EXPECT_EQ(text->GetText(), "Да");

    // A new id is looked up at once, without a frame. The plain component does no formatting, so
    // the placeholder stays visible as {0}.
    localized->SetTextId("ID_GAMES");
    EXPECT_EQ(text->GetText(), "Игры: {0}");
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(LocalizedTextTest, KeepsTheWidgetTextWhenTheIdHasNoText) {
    auto manager = RegisterManager();
    auto [text, localized] = MakeLabel("ID_ONLY_EN", "scene text");
    EXPECT_EQ(text->GetText(), "English only");
    manager->ChangeLanguage("ru");
    EXPECT_EQ(text->GetText(), "English only") << "no Russian text: the shown text stays";

    // Made while Russian is active and with an id that has no row at all, so there is no earlier
    // translation to keep and the scene text remains.
    auto [unknown, unknownLocalized] = MakeLabel("ID_UNKNOWN", "scene text");
    EXPECT_EQ(unknown->GetText(), "scene text");
}

TEST_F(LocalizedTextTest, UpperCasesEveryScript) {
    auto manager = RegisterManager();
    auto [text, localized] = MakeLabel("ID_YES", "", true);
    EXPECT_EQ(text->GetText(), "YES");
    manager->ChangeLanguage("ru");
    // Both Cyrillic letters take two bytes in UTF-8, so upper-casing byte by byte as ASCII would
    // leave "Да" unchanged.
    EXPECT_EQ(text->GetText(), "ДА");
}

TEST_F(LocalizedTextTest, TurnsABackslashNThatReachesItIntoALineBreak) {
    // The table cannot carry one (it ends a row there); a scene text kept for a missing id can.
    RegisterManager();
    // The literal holds a backslash followed by the letter n, eight characters in all; the
    // expected text has seven, with one line feed in their place.
    auto [text, localized] = MakeLabel("ID_UNKNOWN", "One\\nTwo");
    EXPECT_EQ(text->GetText(), "One\nTwo");
}

TEST_F(LocalizedTextTest, BeforeAManagerTheBuiltInTextShowsInTheStoredLanguageAndTheManagerTakesOverWhenRegistered) {
    // The language code is the value and "en" is the key. It has to be stored before the label
    // starts, since without a manager the start reads the language from there.
    Common::Serialization::SaverAndLoader::Save("en", "uk");
    auto [text, localized] = MakeLabel("ID_YES", "scene text");
    EXPECT_EQ(text->GetText(), "Так") << "the built-in table's text in the stored language";
    auto [unknown, unknownLocalized] = MakeLabel("ID_NOT_BUILT_IN", "scene text");
    EXPECT_EQ(unknown->GetText(), "scene text") << "an id the built-in table lacks keeps the widget's text";

    // Registered behind the components' back, a manager is read by a refresh but not followed.
    auto quiet = RegisterManager();
    quiet->ChangeLanguage("en");
    EXPECT_EQ(text->GetText(), "Так");
    // Takes the quiet manager out, so the one registered below is the only one the components can
    // find.
    ContainerManager::Remove<LocalizationManager>();

    auto manager = std::make_shared<LocalizationManager>(kTable);
    // The language is set before registering, so no change event can explain the Russian text
    // below: Register itself must make the waiting components translate.
    manager->ChangeLanguage("ru");
    LocalizationManager::Register(manager);
    EXPECT_EQ(text->GetText(), "Да") << "re-translated when the manager registers";
    manager->ChangeLanguage("en");
    EXPECT_EQ(text->GetText(), "Yes") << "and following it from then on";
}

TEST_F(LocalizedTextTest, AWidgetBoundInTheSceneIsNotRefreshedAtStart) {
    auto manager = RegisterManager();
    auto* text = Widgets::MakeText(canvas, "Label", "scene text", 30, {400, 60});
    auto* localized = text->GetGameObject().AddComponent<LocalizedText>();
    localized->textId = "ID_YES";
    // Binding the widget before the start suppresses only the first translation. The component
    // still subscribes, so the next language change replaces the scene text.
    localized->text = text;
    Runner().Step();
    EXPECT_EQ(text->GetText(), "scene text");
    manager->ChangeLanguage("ru");
    EXPECT_EQ(text->GetText(), "Да");
}

// A page that is hidden when the interface starts: its texts are made beside it, in the language
// of that moment, and their components are created only when the page first shows.
TEST_F(LocalizedTextTest, ATextOnAPageFirstShownAfterALanguageChangeComesUpInTheNewLanguage) {
    auto manager = RegisterManager();
    GameObject* page = GameObject::Create("Page", canvas);
    // Hidden before the components are added, so the frame below does not start them and they miss
    // the language change.
    page->SetActive(false);
    auto* plain = Widgets::MakeText(page, "Label", "Yes", 30, {400, 60});
    auto* localized = plain->GetGameObject().AddComponent<LocalizedText>();
    localized->textId = "ID_YES";
    // Bound like the widget in the previous test, where a start in an unchanged language kept the
    // text. Here the language has moved on by the time of the start, and the component has to
    // notice that.
    localized->text = plain;
    auto* valued = Widgets::MakeText(page, "Value", "Games: 3", 30, {400, 60});
    auto* value = valued->GetGameObject().AddComponent<LocalizedTextWithValue>();
    value->LocalizationID = "ID_GAMES";
    // The widget already reads "Games: 3", but the value is also kept apart: the translation is
    // built again from "Игры: {0}" and "3", not from the shown text.
    value->valueInText = "3";
    value->textComponent = valued;
    Runner().Step();

    manager->ChangeLanguage("ru");
    EXPECT_EQ(plain->GetText(), "Yes") << "not created yet";
    // Activating the page starts both components inside this call, so the texts are checked
    // without another frame.
    page->SetActive(true);
    EXPECT_EQ(plain->GetText(), "Да");
    EXPECT_EQ(valued->GetText(), "Игры: 3");
    manager->ChangeLanguage("en");
    EXPECT_EQ(plain->GetText(), "Yes") << "and following the language from then on";
    EXPECT_EQ(valued->GetText(), "Games: 3");
}

TEST_F(LocalizedTextTest, ADestroyedComponentNoLongerListens) {
    auto manager = RegisterManager();
    auto [text, localized] = MakeLabel("ID_YES", "");
    GameObject::Destroy(localized);
    // Runs a frame so that the destruction is complete before the language changes.
    Runner().Step();
    // A marker no translation contains: a component that still listened would overwrite it with
    // "Да".
    text->SetText("after");
    manager->ChangeLanguage("ru");
    EXPECT_EQ(text->GetText(), "after");

    // Destroying the whole label and then changing the language is safe too.
    GameObject::Destroy(&text->GetGameObject());
    // `text` goes away with its object in this frame, so from here on only the log can be checked.
    Runner().Step();
    manager->ChangeLanguage("en");
    EXPECT_EQ(log.Errors(), 0);
}

class LocalizedTextWithValueTest : public LocalizedTextTest {
protected:
    // Sets the id and the replaceable value before the starting frame. No value text is given, so
    // "Games: {0}" first shows as "Games: ". An empty `replacable` counts as none, which lets
    // SetValueInText take effect.
    std::pair<engine::Text*, LocalizedTextWithValue*> MakeValueLabel(const std::string& id, const std::string& sceneText,
                                                                      const std::string& replacable = "") {
        auto* text = Widgets::MakeText(canvas, "Value", sceneText, 30, {400, 60});
        auto* localized = text->GetGameObject().AddComponent<LocalizedTextWithValue>();
        localized->LocalizationID = id;
        localized->_replacableValue = replacable;
        Runner().Step();
        return {text, localized};
    }
};

TEST_F(LocalizedTextWithValueTest, FormatsTheValueIntoTheTranslation) {
    auto manager = RegisterManager();
    auto [text, localized] = MakeValueLabel("ID_GAMES", "scene");
    EXPECT_EQ(text->GetText(), "Games: ");
    localized->SetValueInText("12");
    EXPECT_EQ(text->GetText(), "Games: 12");
    manager->ChangeLanguage("ru");
    EXPECT_EQ(text->GetText(), "Игры: 12");
    localized->SetTextAllCaps(true);
    // Rebuilds the text from the id, the value kept from before and the new caps flag.
    localized->LoadText();
    EXPECT_EQ(text->GetText(), "ИГРЫ: 12");
}

TEST_F(LocalizedTextWithValueTest, AReplacableValueSetInTheSceneWins) {
    RegisterManager();
    auto [text, localized] = MakeValueLabel("ID_GAMES", "scene", "∞");
    // The call is accepted, but {0} is still filled with "∞", because the replaceable value has
    // priority over the value text.
    localized->SetValueInText("12");
    EXPECT_EQ(text->GetText(), "Games: ∞");

    auto [missing, missingLocalized] = MakeValueLabel("ID_UNKNOWN", "scene", "∞");
    EXPECT_EQ(missing->GetText(), "") << "a replacable value over a missing text gives the empty text";
}

TEST_F(LocalizedTextWithValueTest, AMissingTextKeepsTheWidgetText) {
    RegisterManager();
    auto [text, localized] = MakeValueLabel("ID_UNKNOWN", "scene");
    localized->SetValueInText("12");
    EXPECT_EQ(text->GetText(), "scene");
}

TEST_F(LocalizedTextWithValueTest, PlaceholdersThatDoNotFitShowTheTextUnformattedWithAWarning) {
    RegisterManager();
    auto [text, localized] = MakeValueLabel("ID_BROKEN", "scene");
    // The only value has index 0, so {1} cannot be filled and the raw translation is shown. The
    // start and this call can each try to format it, so the warning count is checked as at least
    // one.
    localized->SetValueInText("12");
    EXPECT_EQ(text->GetText(), "Games: {1}");
    EXPECT_GE(log.Count(engine::LogLevel::Warning, "ID_BROKEN"), 1);
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(LocalizedTextWithValueTest, OverrideTakesThePlainComponentsIdAndRemovesIt) {
    RegisterManager();
    auto* text = Widgets::MakeText(canvas, "Value", "scene", 30, {400, 60});
    auto* plain = text->GetGameObject().AddComponent<LocalizedText>();
    plain->textId = "ID_GAMES";
    plain->textAllCaps = true;
    auto* valued = text->GetGameObject().AddComponent<LocalizedTextWithValue>();
    // Id and caps flag are copied inside the call, before either component has started.
    valued->OverrideLocalizedText();
    EXPECT_EQ(valued->LocalizationID, "ID_GAMES");
    EXPECT_TRUE(valued->TextAllCaps());
    // The plain component is looked for only after a frame, which completes its removal. If it
    // stayed, two components would write to the same widget.
    Runner().Step();
    EXPECT_EQ(text->GetGameObject().GetComponent<LocalizedText>(), nullptr);
}

}  // namespace
