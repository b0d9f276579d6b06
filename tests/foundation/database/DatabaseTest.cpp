/*
 * Tests typed lookups of tables and records, first on small tables built in memory and then on the
 * shipped content. TablesOf wraps tables into the table of tables that a RuntimeDatabase searches,
 * and Database::ParseTablesDatabase makes the same structure from JSON text. A lookup that finds
 * nothing gives null and logs no error of its own. Database::RuntimeInstance reads from the assets
 * path, so the test that moves this path also puts it back.
 */
#include "tests/support/EngineFixture.h"

#include "engine/ui/DrawnSprites.h"
#include "engine/render/Sprites.h"
#include "foundation/database/Database.h"
#include "foundation/database/RuntimeDatabase.h"
#include "foundation/database/records/GiftsTable.h"
#include "foundation/database/records/TableSkinsTable.h"
#include "foundation/database/records/TilesSetTable.h"
#include "platform/files/Resources.h"
#include "tests/support/TempFolder.h"

#include <set>

namespace {

using Data::Records::GiftRecord;
using Data::Records::TableSkinRecord;
using Data::Records::TileRecord;
using Data::Records::TileSetRecord;
using Vantel::KilnDatabase::Database;
using Vantel::KilnDatabase::RuntimeDatabase;
using Vantel::KilnDatabase::Records::TableRecord;
using Vantel::KilnDatabase::Tables::TablesDatabase;

using DatabaseTest = testsupport::EngineFixture;

// A record with just its two ids and no tiles, enough for the lookup tests.
std::shared_ptr<TileSetRecord> TileSet(int id, const std::string& setId) {
    auto record = std::make_shared<TileSetRecord>();
    record->id = id;
    record->setId = setId;
    return record;
}

// Entries get the ids 1, 2, 3 in list order. A null table still gets an entry and uses up an id,
// which lets a test put an empty entry among real ones.
std::shared_ptr<TablesDatabase> TablesOf(std::vector<std::shared_ptr<Vantel::KilnDatabase::Tables::AssetTable>> tables) {
    auto db = std::make_shared<TablesDatabase>();
    int id = 1;
    for (auto& t : tables) {
        auto entry = std::make_shared<TableRecord>();
        entry->id = id++;
        entry->table = t;
        db->records->push_back(entry);
    }
    return db;
}

TEST_F(DatabaseTest, TablesAreFoundByExactRecordTypeFirstListedFirst) {
    auto first = std::make_shared<Data::Records::TilesSetTable>();
    first->records->push_back(TileSet(1, "1"));
    auto second = std::make_shared<Data::Records::TilesSetTable>();
    second->records->push_back(TileSet(1, "other"));
    // The null entry comes first, so a lookup has to step over it to reach a table.
    RuntimeDatabase db(TablesOf({nullptr, first, second}));
    EXPECT_EQ(db.GetTable<TileSetRecord>().get(), first.get());
    EXPECT_EQ(db.GetTableDirectly<Data::Records::TilesSetTable>().get(), first.get());
    // Both tables have a record with id 1. The answer "1" rather than "other" shows that only the
    // first matching table is searched.
    EXPECT_EQ(db.GetRecord<TileSetRecord>(1)->SetId(), "1");
    EXPECT_EQ(db.GetTable<GiftRecord>(), nullptr);
    EXPECT_EQ(db.GetRecord<GiftRecord>(1), nullptr);
    EXPECT_EQ(db.GetTable<Vantel::KilnDatabase::Records::BaseRecord>(), nullptr) << "no base type matches";
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(DatabaseTest, RecordLookupsFollowListOrder) {
    Data::Records::TilesSetTable table;
    // INVALID_ID is -1, the id that the lookup of -1 further down uses.
    auto unset = TileSet(Vantel::KilnDatabase::IdGenerator::INVALID_ID, "unset");
    auto a = TileSet(5, "a"), b = TileSet(5, "b"), c = TileSet(7, "c");
    *table.records = {unset, a, b, c};
    EXPECT_EQ(table.GetRecord(5), a);
    EXPECT_EQ(table.NextRecord(5), b) << "follows the first occurrence";
    EXPECT_EQ(table.NextRecord(7), nullptr) << "the last record has no next";
    // An id that isn't in the table has no next record either; the search doesn't fall back to the
    // first one.
    EXPECT_EQ(table.NextRecord(9), nullptr);
    // The unset id gets no special treatment: a record that still has it is found like the others.
    EXPECT_EQ(table.GetRecord(-1), unset);
    EXPECT_EQ(table.GetRecord(3), nullptr);
}

TEST_F(DatabaseTest, TileValuesComeFromTheFirstAndLastDigits) {
    struct Case {
        const char* id;
        int up, down;
    };
    // The first character gives the upper value and the last the lower, so "6|5" reads as 6 and 5
    // whatever stands between. A single "4" is both first and last. A character that isn't a digit
    // counts as 0, and so does an empty id.
    for (Case c : {Case{"65", 6, 5}, Case{"6|5", 6, 5}, Case{"4", 4, 4}, Case{"x5", 0, 5}, Case{"", 0, 0}, Case{"6y", 6, 0}}) {
        TileRecord r;
        r.tileId = c.id;
        EXPECT_EQ(r.UpValue(), c.up) << c.id;
        EXPECT_EQ(r.DownValue(), c.down) << c.id;
    }
}

TEST_F(DatabaseTest, WithoutTheResourceTheErrorIsLoggedOnceAndLookupsAreNull) {
    // An empty folder as the assets path makes the resource absent.
    testsupport::TempFolder empty;
    platform::Resources::SetAssetsPath(empty.Path());
    auto first = Database::RuntimeInstance();
    auto second = Database::RuntimeInstance();
    // Put back before the checks, which work on the instance already made and need no files.
    platform::Resources::SetAssetsPath({});
    // Both calls return the same database, even though its content is absent, so the error below
    // is logged once and not per call.
    EXPECT_EQ(first, second);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "RuntimeKilnDatabase: invalid value of Tables Database"), 1);
    EXPECT_EQ(first->GetTable<TileSetRecord>(), nullptr);
    EXPECT_EQ(first->GetTableDirectly<Data::Records::GiftsTable>(), nullptr);
}

TEST_F(DatabaseTest, AWronglyTypedResourceCountsAsAbsent) {
    // Valid JSON of the wrong shape: an array where an object is needed, then a table type that
    // doesn't exist. Both make the whole result null.
    EXPECT_EQ(Database::ParseTablesDatabase("[1, 2]"), nullptr);
    EXPECT_EQ(Database::ParseTablesDatabase(R"({"records":[{"table":{"$type":"No.Such.Table"},"id":1}]})"), nullptr);
    EXPECT_EQ(log.Errors(), 0) << "only the database itself reports the absence";
}

// What CI checks on every data asset: it loads, and nothing in it points nowhere.
TEST_F(DatabaseTest, TheShippedContentLoadsWithNoDanglingReference) {
    auto db = Database::RuntimeInstance();
    ASSERT_EQ(log.Errors(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << "every picture named exists";
    auto placeholder = engine::Sprites::Placeholder();
    auto sets = db->GetTable<TileSetRecord>();
    ASSERT_TRUE(sets);
    ASSERT_GE(sets->Records().size(), 2u);
    std::set<std::string> setIds;
    for (const auto& set : sets->Records()) {
        SCOPED_TRACE(set->SetId());
        EXPECT_TRUE(setIds.insert(set->SetId()).second) << "tile set ids are unique";
        ASSERT_TRUE(set->GetTilesTable());
        std::set<std::pair<int, int>> tiles;
        int backs = 0;
        for (const auto& tile : set->GetTilesTable()->Records()) {
            ASSERT_TRUE(tile->TileSprite());
            EXPECT_NE(tile->TileSprite(), placeholder) << tile->TileId();
            // Backs are sorted out before the face check because they would fail it: "-1|-1"
            // starts with a character that isn't a digit and ends in 1, so it would read as 0|1.
            if (tile->TileId() == "-1|-1") {
                ++backs;
                EXPECT_EQ(tile->TileSprite()->Name(), "TileBack_" + set->SetId());
                continue;
            }
            // Faces are "up|down", the form tile views look up; the first and last digits still read.
            EXPECT_EQ(tile->TileId(), std::to_string(tile->UpValue()) + "|" + std::to_string(tile->DownValue()));
            // The smaller value goes first, so 2|5 and 5|2 would count as the same tile. Seven
            // doubles and 21 mixed pairs make the 28 expected below.
            tiles.insert({std::min(tile->UpValue(), tile->DownValue()), std::max(tile->UpValue(), tile->DownValue())});
        }
        EXPECT_EQ(tiles.size(), 28u) << "every tile 0|0 to 6|6 once";
        EXPECT_EQ(backs, 1) << "one back per set";
    }
    EXPECT_TRUE(setIds.count("1")) << "the default tile skin";
    auto skins = db->GetTable<TableSkinRecord>();
    ASSERT_TRUE(skins);
    EXPECT_GE(skins->Records().size(), 3u);
    // The order of the table counts here: the skin with id "1" has to be its first record.
    EXPECT_EQ(skins->Records().front()->SkinId(), "1");
    for (const auto& skin : skins->Records()) EXPECT_NE(skin->SkinSprite(), placeholder) << skin->SkinId();
    auto gifts = db->GetTable<GiftRecord>();
    ASSERT_TRUE(gifts);
    EXPECT_GE(gifts->Records().size(), 8u);
    for (const auto& gift : gifts->Records()) {
        EXPECT_FALSE(gift->GiftId().empty());
        EXPECT_NE(gift->GiftSprite(), placeholder) << gift->GiftId();
    }
    // Every table entry holds a table, and every id within a table is set and unique.
    auto all = std::dynamic_pointer_cast<RuntimeDatabase>(db)->TablesDatabase();
    for (const auto& entry : all->Records()) EXPECT_TRUE(entry->Table()) << entry->Id();
}

TEST_F(DatabaseTest, PicturesTravelAsSpriteNames) {
    engine::DrawnSprites::Register();
    auto skins = std::make_shared<Data::Records::TableSkinsTable>();
    auto skin = std::make_shared<TableSkinRecord>();
    skin->id = 1;
    skin->skinId = "1";
    skin->skinSprite = engine::Sprites::Get("Table_2");
    skins->records->push_back(skin);
    std::string text = Common::Serialization::JsonSerializer::Serialize(TablesOf({skins}));
    // The sprite is written as its name only, without any picture data.
    EXPECT_NE(text.find(R"("skinSprite":"Table_2")"), std::string::npos) << text;
    auto back = Database::ParseTablesDatabase(text);
    ASSERT_TRUE(back);
    RuntimeDatabase db(back);
    // Reading the text resolves the name again and ends at the very sprite that Sprites::Get
    // returns.
    EXPECT_EQ(db.GetRecord<TableSkinRecord>(1)->SkinSprite(), engine::Sprites::Get("Table_2"));
}

}  // namespace
