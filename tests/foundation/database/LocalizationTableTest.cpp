/*
 * Tests how the list of languages is read from JSON and what its records hold when nothing is
 * given. Text goes through Database::ParseTablesDatabase into a RuntimeDatabase, which finds the
 * same table by its own type or by the type of its records. The last test reads the shipped
 * content instead.
 */
#include "foundation/database/Database.h"
#include "foundation/database/RuntimeDatabase.h"
#include "foundation/database/records/LocalizationTable.h"
#include "tests/support/EngineFixture.h"

#include <string>
#include <vector>

namespace {

using Tessary::Localization::LanguageCode;
using Tessary::Localization::LocalizationRecord;
using Tessary::Localization::LocalizationTable;
using Vantel::KilnDatabase::Database;
using Vantel::KilnDatabase::RuntimeDatabase;

using LocalizationTableTest = testsupport::EngineFixture;

TEST_F(LocalizationTableTest, LanguagesAreReadFromTheTableOfTablesInOrder) {
    // The table's own code is "ru" because a table without one defaults to "en", so the check
    // below can't pass on the default.
    auto tables = Database::ParseTablesDatabase(R"({"records":[{"table":{
        "$type":"Tessary.Localization.LocalizationTable","languageCode":"ru","records":[
        {"languageCode":"en","originalText":"English","icon":null,"id":1},
        {"languageCode":"uk","originalText":"Українська","icon":null,"id":2}]},"id":1}]})");
    ASSERT_NE(tables, nullptr);
    RuntimeDatabase database(tables);

    auto table = database.GetTableDirectly<LocalizationTable>();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->DefaultLanguageCode(), LanguageCode::ru);
    ASSERT_NE(database.GetTable<LocalizationRecord>(), nullptr);
    std::vector<std::string> names;
    for (const auto& record : database.GetTable<LocalizationRecord>()->Records()) names.push_back(record->originalText);
    EXPECT_EQ(names, (std::vector<std::string>{"English", "Українська"}));
    EXPECT_EQ(database.GetRecord<LocalizationRecord>(2)->languageCode, LanguageCode::uk);
    // The JSON has no such key; a field that is left out stays empty and doesn't make the record
    // invalid.
    EXPECT_TRUE(database.GetRecord<LocalizationRecord>(2)->translatedWorls.empty());
}

TEST_F(LocalizationTableTest, DefaultsAreThoseOfAnEmptyRecord) {
    LocalizationRecord record;
    EXPECT_EQ(record.Id(), -1);
    // The defaults differ: a record starts as uk, a table as en.
    EXPECT_EQ(record.languageCode, LanguageCode::uk);
    EXPECT_EQ(record.originalText, "");
    EXPECT_EQ(LocalizationTable().DefaultLanguageCode(), LanguageCode::en);
}

TEST_F(LocalizationTableTest, AnUnknownLanguageCodeIsNotATableOfTables) {
    auto tables = Database::ParseTablesDatabase(R"({"records":[{"table":{
        "$type":"Tessary.Localization.LocalizationTable","records":[{"languageCode":"fr","id":1}]},"id":1}]})");
    // One unknown code, "fr", rejects the whole text and not just its record. The parser reports
    // this by null alone and logs no error.
    EXPECT_EQ(tables, nullptr);
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(LocalizationTableTest, TheShippedContentListsEnglishRussianAndUkrainian) {
    auto table = Database::RuntimeInstance()->GetTable<LocalizationRecord>();
    ASSERT_NE(table, nullptr);
    std::vector<LanguageCode> codes;
    for (const auto& record : table->Records()) {
        codes.push_back(record->languageCode);
        EXPECT_FALSE(record->originalText.empty());
    }
    // The order of the rows is part of the check, not only which languages are there.
    EXPECT_EQ(codes, (std::vector<LanguageCode>{LanguageCode::en, LanguageCode::ru, LanguageCode::uk}));
    EXPECT_EQ(log.Errors(), 0);
}

}  // namespace
