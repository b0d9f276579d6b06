// The language page: rows from the content's language records, the current language's row on,
// and the rules when the stored language is not offered.
#include "application/localization/LocalizationManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/Widgets.h"
#include "foundation/container/ContainerManager.h"
#include "foundation/serialization/SaverAndLoader.h"
#include "platform/files/Resources.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"
#include "ui/lobby/language/LanguageBadges.h"
#include "ui/lobby/language/LocalizationView.h"
#include "ui/lobby/settings/SettingsView.h"

#include <fstream>

namespace {

using Container::ContainerManager;
using Tessary::Localization::LocalizationManager;
using Tessary::UI::LanguageSelectView;
using Tessary::UI::LocalizationView;

// The first line names the languages by column and each later line holds one text in all of them.
// "fr" and "si", used below, have no column here.
const char* TEXTS = "id,en,ru,uk\nID_LANGUAGE,Language,Язык,Мова\nID_SETTINGS,Settings,Настройки,Налаштування\n";

// A content database whose language table lists `records` (JSON objects).
std::string Content(const std::string& records) {
    // The records go into the array as they are, so the caller supplies the commas between them,
    // and an empty string gives a table without rows.
    return R"({"records":[{"table":{"$type":"Tessary.Localization.LocalizationTable","languageCode":"en","records":[)" +
           records + R"(]},"id":1}]})";
}

// Builds a settings panel with a language page from a test's own content and stored language, and
// logs the current language at each change event so that tests can compare the whole sequence.
class LanguagePickerTest : public testsupport::EngineFixture {
protected:
    void Build(const std::string& content, const std::string& stored) {
        {
            // The inner scope closes the stream, so the content is fully written before the assets
            // path points at its folder.
            std::ofstream file(assets.Path() / "TablesDatabase.json");
            file << content;
        }
        platform::Resources::SetAssetsPath(assets.Path());
        // Saved before the localization manager is made, so the manager cannot start from a value
        // left by something else.
        Common::Serialization::SaverAndLoader::Save("en", stored);
        texts = std::make_shared<LocalizationManager>(TEXTS);
        ContainerManager::Add<LocalizationManager>(texts);
        changes = texts->LangaugeChanged.Add([this] { languages.push_back(texts->CurrentLanguage()); });

        engine::GameObject* canvas = engine::Widgets::MakeCanvas("Canvas");
        engine::GameObject* panel = engine::GameObject::Create("Settings", canvas);
        settings = panel->AddComponent<Tessary::UI::SettingsView>();
        settings->headerText = engine::Ptr<engine::Text>(engine::Widgets::MakeText(panel, "Header", "", 40, {600, 60}));
        engine::GameObject* page = engine::GameObject::Create("LanguagePage", panel);
        view = page->AddComponent<LocalizationView>();
        view->settingsView = engine::Ptr<Tessary::UI::SettingsView>(settings);
        engine::GameObject* rows = engine::GameObject::Create("Rows", page);
        view->languagesRoot = engine::Ptr<engine::GameObject>(rows);
        view->toggleGroup = engine::Ptr<engine::ToggleGroup>(rows->AddComponent<engine::ToggleGroup>());
        view->languageSelectPrefab = engine::Prefab{"Row", [](engine::GameObject& row) {
                                                         auto* select = row.AddComponent<LanguageSelectView>();
                                                         select->FlagImage = engine::Ptr<engine::Image>(row.AddComponent<engine::Image>());
                                                         select->FullNameText = engine::Ptr<engine::Text>(
                                                             engine::Widgets::MakeText(&row, "Name", "", 30, {300, 40}));
                                                         select->SelectToggle = engine::Ptr<engine::Toggle>(row.AddComponent<engine::Toggle>());
                                                     }};
        // One frame runs to let the new components start, then the log is cleared, so tests see
        // just the changes raised by Show and what follows it.
        Runner().Step();
        languages.clear();
    }
    ~LanguagePickerTest() override {
        ContainerManager::Clear();
        // The assets path is set through a static call, so it would otherwise still point at this
        // test's folder when later tests load assets.
        platform::Resources::SetAssetsPath(DOMINOES_SOURCE_DIR "/assets");
    }

    std::vector<LanguageSelectView*> Rows() const {
        std::vector<LanguageSelectView*> out;
        // The view may have no list yet, which reads as no rows here.
        if (view->LanguageSelectViews())
            for (const auto& row : *view->LanguageSelectViews()) out.push_back(row.Get());
        return out;
    }
    std::vector<bool> OnStates() const {
        std::vector<bool> out;
        for (auto* row : Rows()) out.push_back(row->SelectToggle->IsOn());
        return out;
    }
    // The "?" default tells an absent entry apart from any language code the tests store.
    std::string Stored() const { return Common::Serialization::SaverAndLoader::Load("en", std::string("?")); }

    testsupport::TempDataFolder data;
    testsupport::TempFolder assets;
    std::shared_ptr<LocalizationManager> texts;
    Tessary::UI::SettingsView* settings = nullptr;
    LocalizationView* view = nullptr;
    std::vector<std::string> languages;
    // Declared last and so destroyed first: the connection is gone before `texts` and `languages`,
    // which its callback uses.
    engine::ScopedConnection changes;
};

// Three records joined by commas, without brackets because Content adds them. Their order sets the
// row order: index 0 is "en", 1 is "ru", 2 is "uk".
const char* THREE = R"({"languageCode":"en","originalText":"English","icon":null,"id":1},)"
                    R"({"languageCode":"ru","originalText":"Русский","icon":null,"id":2},)"
                    R"({"languageCode":"uk","originalText":"Українська","icon":null,"id":3})";

struct SelectionCase {
    const char* name;
    const char* stored;
    // One entry for each row, in record order.
    std::vector<bool> on;
    // The languages ChangeLanguage was called with by the first show.
    std::vector<std::string> changes;
    const char* storedAfter;
    const char* header;
};

class LanguageSelection : public LanguagePickerTest, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(LanguageSelection, TheFirstShowSwitchesOnTheRowOfTheCurrentLanguage) {
    const auto& c = GetParam();
    Build(Content(THREE), c.stored);
    view->Show();
    EXPECT_EQ(OnStates(), c.on);
    // Even an offered language gives one change: for "ru" the row goes from off to on, and its
    // handler selects the language again.
    EXPECT_EQ(languages, c.changes);
    EXPECT_EQ(Stored(), c.storedAfter);
    EXPECT_EQ(settings->headerText->GetText(), c.header);
}

// With "ru" stored, the second row goes on and the header takes the "ru" text. "fr" matches no
// record, so the first row is chosen, "en" overwrites the stored "fr" and the header reads
// "Language". The last argument names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageSelection,
    ::testing::Values(SelectionCase{"Offered", "ru", {false, true, false}, {"ru"}, "ru", "Язык"},
                      SelectionCase{"NotOffered", "fr", {true, false, false}, {"en"}, "en", "Language"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LanguagePickerTest, RowsComeFromTheRecordsInOrderWithTheirNamesAndBadges) {
    Build(Content(THREE), "en");
    view->Show();
    auto rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    std::vector<std::string> ids, names;
    for (auto* row : rows) {
        ids.push_back(row->LanguageId);
        names.push_back(row->FullNameText->GetText());
        // An assertion that ends the test, because the next line reads the sprite's name through
        // this pointer.
        ASSERT_TRUE(row->FlagImage->sprite);
        EXPECT_EQ(row->FlagImage->sprite->Name(), Tessary::UI::LanguageBadges::Name(row->LanguageId));
        // Sharing the page's group is what makes the rows exclusive, so that one going on switches
        // the others off.
        EXPECT_EQ(row->SelectToggle->Group(), view->toggleGroup.Get());
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"en", "ru", "uk"}));
    EXPECT_EQ(names, (std::vector<std::string>{"English", "Русский", "Українська"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << "every badge is drawn, none is the placeholder";
}

TEST_F(LanguagePickerTest, OpeningTwiceMakesTheRowsOnceAndAnOnRowRaisesNothing) {
    Build(Content(THREE), "en");
    view->Show();
    view->Show();
    EXPECT_EQ(Rows().size(), 3u);
    // The view's list and the scene are counted separately, since duplicate rows could be left in
    // either one.
    EXPECT_EQ(view->languagesRoot->Children().size(), 3u);
    EXPECT_EQ(languages, std::vector<std::string>{"en"}) << "the second show finds the row on already";
}

TEST_F(LanguagePickerTest, ChoosingARowSwitchesTheLanguageAndTheOtherRowsOff) {
    Build(Content(THREE), "en");
    view->Show();
    languages.clear();
    // Index 2 is "uk". The group then switches the "en" row off, and the single logged change
    // shows that a row going off selects nothing.
    Rows()[2]->SelectToggle->SetIsOn(true);
    EXPECT_EQ(languages, std::vector<std::string>{"uk"});
    EXPECT_EQ(Stored(), "uk");
    EXPECT_EQ(OnStates(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(settings->headerText->GetText(), "Мова");
}

TEST_F(LanguagePickerTest, AStoredLanguageLostAfterTheRowsWereBuiltStillPicksTheFirstRow) {
    Build(Content(THREE), "en");
    view->Show();
    // No record offers "si", so the current language now matches no row while the "en" row is
    // still on from the first show.
    texts->ChangeLanguage("si");
    languages.clear();
    view->Show();
    // Switching on a toggle that is already on raises nothing, so the view has to raise the row's
    // handler itself or the language would stay "si".
    EXPECT_EQ(languages, std::vector<std::string>{"en"}) << "the first row is on already: its handler is raised";
    EXPECT_EQ(OnStates(), (std::vector<bool>{true, false, false}));
}

TEST_F(LanguagePickerTest, AnEmptyTableSelectsNothing) {
    Build(Content(""), "fr");
    view->Show();
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(languages.empty());
    // Without a first row there is nothing to fall back to, so the stored "fr" must survive the
    // show unchanged.
    EXPECT_EQ(Stored(), "fr");
    EXPECT_EQ(log.Errors(), 0);
}

}  // namespace
