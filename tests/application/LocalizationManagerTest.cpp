/*
 * Checks how LocalizationManager turns comma-separated text into translations, picks the language
 * and formats texts. A manager is built from an inline table, reads the language saved through
 * SaverAndLoader, and then answers lookups for that language. Saved values outlive a manager, so a
 * test saves the language before constructing one, and a second manager sees what the first
 * stored. The fixture gives each test a temporary data folder and clears the container and process
 * state, which would otherwise carry over.
 */
#include "application/localization/ApplicationConstants.h"
#include "application/localization/LocalizationManager.h"
#include "engine/core/ProcessState.h"
#include "foundation/container/ContainerManager.h"
#include "foundation/serialization/SaverAndLoader.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Common::Serialization::SaverAndLoader;
using Tessary::Localization::ApplicationConstants;
using Tessary::Localization::LocalizationManager;

class LocalizationManagerTest : public ::testing::Test {
protected:
    LocalizationManagerTest() { engine::ProcessState::Reset(); }
    ~LocalizationManagerTest() override {
        // The container is static, so a manager registered by one test would still be found by the
        // next without this.
        Container::ContainerManager::Clear();
        engine::ProcessState::Reset();
    }

    testsupport::TempDataFolder data;
    testsupport::LogCapture log;
};

// A table, a language and an id with the expected lookup. The result has two kinds of "nothing":
// nullopt when the id has a row but no text in the language, and an empty string when the id has
// no row.
struct CellCase {
    const char* name;
    std::string csv;
    std::string language;
    std::string textId;
    std::optional<std::string> expected;
};

class TableRulesTest : public LocalizationManagerTest, public ::testing::WithParamInterface<CellCase> {};

TEST_P(TableRulesTest, GivesTheCellTheTableRulesSay) {
    // Saved before the manager is built, because the manager takes its language from the store as
    // it starts.
    SaverAndLoader::Save(ApplicationConstants::LANGUAGE_KEY, GetParam().language);
    LocalizationManager manager(GetParam().csv);
    EXPECT_EQ(manager.GetTranslate(GetParam().textId), GetParam().expected);
}

// Each case pins one parsing rule. In the escape case the cell is A\, B*C: the backslash keeps the
// comma as text and the asterisk becomes a line break. An empty header column is skipped but still
// takes up a position, so "kept" stays under en. For a repeated header the later cell replaces the
// earlier one unless it is empty. A backslash followed by the letter n ends a row just as a real
// line break does, so ID_B becomes a row of its own.
INSTANTIATE_TEST_SUITE_P(
    Tables, TableRulesTest,
    ::testing::Values(
        CellCase{"CurrentLanguageColumn", "id,en,ru\nID_YES,Yes,Da", "ru", "ID_YES", "Da"},
        CellCase{"LanguageWithoutColumnGivesNoText", "id,en,ru\nID_YES,Yes,Da", "uk", "ID_YES", std::nullopt},
        CellCase{"EmptyCellGivesNoText", "id,en,ru\nID_YES,,Da", "en", "ID_YES", std::nullopt},
        CellCase{"UnknownIdGivesEmptyText", "id,en,ru\nID_YES,Yes,Da", "en", "ID_NOPE", ""},
        CellCase{"IdsAreCaseSensitive", "id,en\nID_YES,Yes", "en", "id_yes", ""},
        CellCase{"NoRowsGiveEmptyText", "id,en,ru", "en", "ID_YES", ""},
        CellCase{"EmptyTextGivesEmptyText", "", "en", "ID_YES", ""},
        CellCase{"EscapedCommaAndAsterisk", "id,en\nID_A,A\\, B*C", "en", "ID_A", "A, B\nC"},
        CellCase{"EmptyHeaderColumnSkipped", "id,,en\nID_A,lost,kept", "en", "ID_A", "kept"},
        CellCase{"RepeatedHeaderKeepsTheLastColumn", "id,en,en\nID_A,first,last", "en", "ID_A", "last"},
        CellCase{"RepeatedHeaderWithEmptyLastCellKeepsTheFirst", "id,en,en\nID_A,first,", "en", "ID_A", "first"},
        CellCase{"FirstRowOfAnIdWins", "id,en\nID_A,one\nID_A,two", "en", "ID_A", "one"},
        CellCase{"QuotedCellKeepsItsCommas", "id,en\nID_A,\"a, b\"", "en", "ID_A", "a, b"},
        CellCase{"BackslashNEndsTheRow", "id,en\nID_A,one\\nID_B,two", "en", "ID_B", "two"},
        CellCase{"CarriageReturnsDropped", "id,en\r\nID_A,one\r\n", "en", "ID_A", "one"}),
    [](const auto& info) { return std::string(info.param.name); });

// Rows are not filtered while parsing, so the four rows after the header give four models, blank
// ids included.
TEST_F(LocalizationManagerTest, EveryDataRowIsAnEntryInTableOrder) {
    LocalizationManager manager("id,en\nID_A,a\n,orphan\nID_B,b\n");
    std::vector<std::string> ids;
    for (const auto& model : manager.TextModels()) ids.push_back(model.textId);
    // The empty id row and the empty row after the final line break are entries too.
    EXPECT_EQ(ids, (std::vector<std::string>{"ID_A", "", "ID_B", ""}));
}

// The first data row alone decides: ID_A has no uk text, so uk is left out although ID_B has one.
// A header without rows therefore offers no languages, yet the manager still counts as ready.
TEST_F(LocalizationManagerTest, AvailableLanguagesAreThoseOfTheFirstRowInColumnOrder) {
    LocalizationManager manager("id,uk,en,ru\nID_A,,a,b\nID_B,x,y,z");
    EXPECT_EQ(manager.AvailableLanguages(), (std::vector<std::string>{"en", "ru"}));
    LocalizationManager headerOnly("id,en,ru");
    EXPECT_TRUE(headerOnly.AvailableLanguages().empty());
    EXPECT_TRUE(headerOnly.IsReady());
}

TEST_F(LocalizationManagerTest, WithNothingStoredTheLanguageIsEnglishAndIsStored) {
    // Here "en" is the key the language is stored under, not the language itself; the two happen
    // to be spelled the same.
    ASSERT_FALSE(SaverAndLoader::HasData("en"));
    LocalizationManager manager("id,en,ru\nID_YES,Yes,Da");
    EXPECT_EQ(manager.CurrentLanguage(), "en");
    EXPECT_EQ(manager.GetTranslate("ID_YES"), "Yes");
    EXPECT_EQ(SaverAndLoader::Load("en", std::string()), "en");
}

TEST_F(LocalizationManagerTest, TheStoredLanguageIsUsed) {
    SaverAndLoader::Save("en", "ru");
    LocalizationManager manager("id,en,ru\nID_YES,Yes,Da");
    EXPECT_EQ(manager.CurrentLanguage(), "ru");
    EXPECT_EQ(manager.GetTranslate("ID_YES"), "Da");
}

TEST_F(LocalizationManagerTest, ChangeLanguageStoresItAndRaisesTheChange) {
    LocalizationManager manager("id,en,ru\nID_YES,Yes,Da");
    std::vector<std::string> seen;
    // The handler reads the language back from the manager, so the recorded values show that it is
    // switched before the event is raised.
    engine::ScopedConnection changed = manager.LangaugeChanged.Add([&] { seen.push_back(manager.CurrentLanguage()); });

    manager.ChangeLanguage("ru");
    manager.ChangeLanguage("xx");  // any text is accepted; nothing has a text in it

    EXPECT_EQ(seen, (std::vector<std::string>{"ru", "xx"}));
    EXPECT_EQ(SaverAndLoader::Load("en", std::string()), "xx");
    EXPECT_EQ(manager.GetTranslate("ID_YES"), std::nullopt);
    // A second manager on the same store stands for the next start and picks up "xx" even though
    // the table has no such column.
    LocalizationManager nextRun("id,en,ru\nID_YES,Yes,Da");
    EXPECT_EQ(nextRun.CurrentLanguage(), "xx");
}

// The constructor parses before a handler can be attached, so a second parse is needed to observe
// the events. Ready comes before the language change, and lookups then use the new table.
TEST_F(LocalizationManagerTest, ParsingAgainRaisesReadyThenAppliesTheStoredLanguage) {
    LocalizationManager manager("id,en\nID_A,a");
    std::vector<std::string> events;
    engine::ScopedConnection ready = manager.Ready.Add([&] { events.push_back("ready"); });
    engine::ScopedConnection changed = manager.LangaugeChanged.Add([&] { events.push_back("language"); });
    manager.ParseTranslates("id,en\nID_A,b");
    EXPECT_EQ(events, (std::vector<std::string>{"ready", "language"}));
    EXPECT_EQ(manager.GetTranslate("ID_A"), "b");
}

TEST_F(LocalizationManagerTest, BuiltInTableIsParsedByTheDefaultConstructor) {
    LocalizationManager manager;
    EXPECT_EQ(manager.GetTranslate("ID_YES"), "Yes");
    manager.ChangeLanguage("uk");
    EXPECT_EQ(manager.GetTranslate("ID_YES"), "Так");
    EXPECT_EQ(log.Errors(), 0);
}

// A cell, the text expected after formatting with "Ann" and 7, and whether formatting must log a
// warning.
struct FormatCase {
    const char* name;
    std::string cell;
    std::string expected;
    bool warns;
};

class FormattedTranslateTest : public LocalizationManagerTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(FormattedTranslateTest, FormatsOrFallsBackToTheUnformattedTextWithAWarning) {
    LocalizationManager manager("id,en\nID_A," + GetParam().cell);
    EXPECT_EQ(manager.GetTranslateFormatted("ID_A", "Ann", 7), GetParam().expected);
    // The warning has to name the text id, which is how a broken cell can be found in the table.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "ID_A"), GetParam().warns ? 1 : 0);
    EXPECT_EQ(log.Errors(), 0);
}

// In "{{{0}}}" the doubled braces give literal ones and the middle part gives Ann, so the result
// is {Ann}. Unused values are fine, but a placeholder without a value makes the whole cell come
// back untouched: "{0} and {2}" is not half filled in as "Ann and {2}".
INSTANTIATE_TEST_SUITE_P(
    Placeholders, FormattedTranslateTest,
    ::testing::Values(FormatCase{"BothValues", "{0} has {1}", "Ann has 7", false},
                      FormatCase{"FewerPlaceholdersThanValues", "Host: {0}", "Host: Ann", false},
                      FormatCase{"NoPlaceholders", "Plain", "Plain", false},
                      FormatCase{"EscapedBraces", "{{{0}}}", "{Ann}", false},
                      FormatCase{"PlaceholderBeyondTheValues", "{0} and {2}", "{0} and {2}", true},
                      FormatCase{"UnclosedBrace", "Host: {0", "Host: {0", true},
                      FormatCase{"LoneClosingBrace", "Host} {0}", "Host} {0}", true}),
    [](const auto& info) { return std::string(info.param.name); });

// An unknown id gives an empty text, which is valid to format, so no warning is logged, unlike for
// a malformed cell.
TEST_F(LocalizationManagerTest, FormattingAMissingTextGivesTheEmptyTextQuietly) {
    LocalizationManager manager("id,en\nID_A,a");
    EXPECT_EQ(manager.GetTranslateFormatted("ID_MISSING", "x"), "");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

TEST_F(LocalizationManagerTest, RegisteredFindsTheServiceWithoutLoggingWhenAbsent) {
    EXPECT_EQ(LocalizationManager::Registered(), nullptr);
    EXPECT_EQ(log.Errors(), 0);
    auto manager = std::make_shared<LocalizationManager>("id,en\nID_A,a");
    Container::ContainerManager::Add<LocalizationManager>(manager);
    // The very same object comes back, not a copy.
    EXPECT_EQ(LocalizationManager::Registered(), manager);
}

}  // namespace
