/*
 * Checks the built-in text table against the ids that the screens ask for. One map gives each id
 * and its number of values, and the tests walk it per language to look for missing or empty texts,
 * wrong placeholders and logged warnings. A further test reads the raw table for duplicate or
 * badly named ids, and the last one takes its languages from the database instead of the fixed
 * list. Process state is reset around each test.
 */
#include "application/localization/LoadLocalizationsState.h"
#include "application/localization/LocalizationManager.h"
#include "engine/core/ProcessState.h"
#include "foundation/database/Database.h"
#include "foundation/database/records/LocalizationTable.h"
#include "foundation/serialization/SaverAndLoader.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

using Tessary::Localization::LoadLocalizationsState;
using Tessary::Localization::LocalizationManager;

// Every text id the screens ask for, with the number of values its text is formatted with
// (0: shown as it is).
const std::map<std::string, int> kTextIds{
    {"ID_BACK", 0},
    {"ID_BET", 0},
    {"ID_CANCEL_AGREE_BODY", 0},
    {"ID_CANCEL_AGREE_TITLE", 0},
    {"ID_CANCEL_DISCARD_TITLE", 0},
    {"ID_CANCEL_INFO_TITLE", 0},
    {"ID_CANCEL_MANAGER_BODY", 0},
    {"ID_CANCEL_MANAGER_TITLE", 0},
    {"ID_CANCEL_PLAYER_BODY", 0},
    {"ID_CANCEL_PLAYER_TITLE", 0},
    {"ID_COINS", 0},
    {"ID_GAME_27", 1},
    {"ID_GAME_28", 1},
    {"ID_GAME_29", 2},
    {"ID_GAME_30", 1},
    {"ID_GAME_46", 0},
    {"ID_GAME_TYPE_101", 0},
    {"ID_GAME_TYPE_TELEPHONE", 0},
    {"ID_LANGUAGE", 0},
    {"ID_LEAVE_PLAYER_BODY", 0},
    {"ID_LEAVE_PLAYER_TITLE", 0},
    {"ID_MAINMENU_105", 0},
    {"ID_MATCHING_PLAYERS", 0},
    {"ID_MATCHING_EXIT", 0},
    {"ID_NO", 0},
    {"ID_PLAYERS", 0},
    {"ID_PREBATTLE_TIP2", 1},
    {"ID_PRIVATE_ROOM", 0},
    {"ID_PUBLIC_ROOM", 0},
    {"ID_QUIT_PLAYER_BODY", 0},
    {"ID_QUIT_PLAYER_TITLE", 0},
    {"ID_SETTINGS", 0},
    {"ID_SIMULATED_CURRENCY", 0},
    {"ID_STATISTICS", 0},
    {"ID_TERMINATE_GAME_TITLE", 0},
    {"ID_TERMINATE_PREGAME_BODY", 0},
    {"ID_TERMINATE_PREGAME_TITLE", 0},
    {"ID_YES", 0},
    // The shell's own screens.
    {"ID_CONNECTION_LOST_BODY", 0},
    {"ID_CONNECTION_LOST_QUIT", 0},
    {"ID_CONNECTION_LOST_TITLE", 0},
    {"ID_POOR_CONNECTION", 0},
    {"ID_UPDATE_BODY", 0},
    {"ID_UPDATE_BUTTON", 0},
    {"ID_UPDATE_TITLE", 0},
};

const std::vector<std::string> kLanguages{"en", "ru", "uk"};

// Collects the distinct brace groups of a text, so "{0} of {1}, {0}" gives {0} and {1}. Groups
// such as "{}" or "{name}" are collected too, which makes a mistyped placeholder show up as a
// difference. The pattern allows no brace inside a group, so "{{0}}" yields just "{0}".
std::set<std::string> Placeholders(const std::string& text) {
    static const std::regex placeholder(R"(\{[^{}]*\})");
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it)
        found.insert(it->str());
    return found;
}

class BuiltInTextsTest : public ::testing::Test {
protected:
    // Members are built before this body and destroyed after the destructor's body, so both resets
    // run while the temporary data folder and the log capture exist.
    BuiltInTextsTest() { engine::ProcessState::Reset(); }
    ~BuiltInTextsTest() override { engine::ProcessState::Reset(); }

    testsupport::TempDataFolder data;
    testsupport::LogCapture log;
};

TEST_F(BuiltInTextsTest, EveryTextIdHasATextInEachLanguageWithTheRightPlaceholders) {
    LocalizationManager manager;
    for (const auto& language : kLanguages) {
        manager.ChangeLanguage(language);
        for (const auto& [id, values] : kTextIds) {
            auto text = manager.GetTranslate(id);
            // This has to be an ASSERT, because the lines below dereference the text.
            ASSERT_TRUE(text.has_value()) << id << " has no " << language << " text";
            EXPECT_FALSE(text->empty()) << id << " in " << language;
            std::set<std::string> expected;
            // An id with 2 values must hold exactly {0} and {1}, and one with 0 values none at
            // all. Sets are compared, so a translation may reorder or repeat its placeholders.
            for (int i = 0; i < values; ++i) expected.insert("{" + std::to_string(i) + "}");
            EXPECT_EQ(Placeholders(*text), expected) << id << " in " << language << ": " << *text;
        }
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

TEST_F(BuiltInTextsTest, FormattedTextsTakeTheirValuesWithoutWarnings) {
    LocalizationManager manager;
    for (const auto& language : kLanguages) {
        manager.ChangeLanguage(language);
        for (const auto& [id, values] : kTextIds) {
            // Both values go to every id, even to those that take one or none; the warning count
            // at the end requires that surplus values pass silently.
            std::string formatted = manager.GetTranslateFormatted(id, "A", "B");
            if (values > 0) {
                EXPECT_NE(formatted.find('A'), std::string::npos) << id << " in " << language;
            }
        }
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

TEST_F(BuiltInTextsTest, TableIsWellFormed) {
    // The table is loaded here as raw text, so that the usability check can judge it before a
    // manager parses it.
    std::string table = Common::Serialization::SaverAndLoader::LoadFromResources(LocalizationManager::FILE_NAME);
    std::string reason;
    EXPECT_TRUE(LoadLocalizationsState::IsUsableTable(table, reason)) << reason;

    LocalizationManager manager(table);
    for (const auto& language : kLanguages)
        EXPECT_NE(std::find(manager.AvailableLanguages().begin(), manager.AvailableLanguages().end(), language),
                  manager.AvailableLanguages().end())
            << language;

    // One row per id: a second row of an id would be dead (the first wins), which hides a typo.
    std::set<std::string> seen;
    for (const auto& model : manager.TextModels()) {
        // Rows without an id are left out of both checks, so there may be several of them.
        if (model.textId.empty()) continue;
        // insert reports false in second when the id was already in the set.
        EXPECT_TRUE(seen.insert(model.textId).second) << model.textId << " appears twice";
        // Searching backwards from position 0 can match at the very start alone, so this is a
        // prefix test: the result is 0 for "ID_BACK" and npos for "BACK_ID_".
        EXPECT_EQ(model.textId.rfind("ID_", 0), 0u) << model.textId;
    }
}

// The codes come from the database records, so a language added there without texts in the table
// fails here even if kLanguages was not extended.
TEST_F(BuiltInTextsTest, EveryLanguageThePickerListsHasTexts) {
    auto languages = Vantel::KilnDatabase::Database::RuntimeInstance()->GetTable<Tessary::Localization::LocalizationRecord>();
    ASSERT_NE(languages, nullptr);
    LocalizationManager manager;
    for (const auto& record : languages->Records()) {
        std::string code = Common::Serialization::EnumToString(record->languageCode);
        manager.ChangeLanguage(code);
        // A missing text is turned into an empty one, so both cases fail the same check and the
        // loop goes on to report the remaining ids.
        for (const auto& [id, values] : kTextIds) EXPECT_FALSE(manager.GetTranslate(id).value_or("").empty()) << id << " in " << code;
    }
}

}  // namespace
