/*
 * Checks the advert rows that the runtime database serves and the JSON form of a single row. The
 * first test walks the table once, gathers the Android rows into a map from place to kind and
 * compares that map with the full expected one. The second builds a row by hand, writes it and
 * reads it back.
 */
#include "tests/support/EngineFixture.h"

#include "foundation/database/Database.h"
#include "foundation/database/records/AdvertisementsTable.h"
#include "foundation/serialization/JsonSerializer.h"

#include <set>

namespace {

using Data::Records::AdvertisementRecord;
using Data::Records::RuntimePlatform;
using Tessary::Application::AdvertisementPlaces;
using Tessary::Application::AdvertisementTypes;
using AdvertisementsContentTest = testsupport::EngineFixture;

// The shipped advert slots: every place has exactly one Android row of the kind its screens
// expect, with a unit id; rows for other platforms are there too (the manager skips them).
TEST_F(AdvertisementsContentTest, EveryPlaceHasOneAndroidRowOfItsKind) {
    auto table = Vantel::KilnDatabase::Database::RuntimeInstance()->GetTable<AdvertisementRecord>();
    ASSERT_TRUE(table);
    ASSERT_EQ(log.Errors(), 0);
    std::map<AdvertisementPlaces, AdvertisementTypes> android;
    std::set<int> ids;
    int otherPlatforms = 0;
    for (const auto& row : table->Records()) {
        EXPECT_TRUE(ids.insert(row->Id()).second) << "ids are unique";
        EXPECT_FALSE(row->adsId.empty()) << row->Id();
        // The checks above this line hold for rows of every platform, so an id may not be shared
        // even between platforms. The rule of one row per place counts Android rows only.
        if (row->runtimePlatform != RuntimePlatform::Android) {
            ++otherPlatforms;
            continue;
        }
        EXPECT_TRUE(android.emplace(row->advertisementPlace, row->advertisementType).second) << "one row per place";
        if (row->advertisementType == AdvertisementTypes::Banner) {
            // A banner with no width or no height gives 0 here and fails.
            EXPECT_GT(row->adSize.width * row->adSize.height, 0.0f);
        }
    }
    // Comparing whole maps also catches a place that is missing or one too many.
    EXPECT_EQ(android, (std::map<AdvertisementPlaces, AdvertisementTypes>{
                           {AdvertisementPlaces::Every3rdDeath, AdvertisementTypes::Interstitial},
                           {AdvertisementPlaces::ReviveOffer, AdvertisementTypes::Video},
                           {AdvertisementPlaces::DefaultBanner, AdvertisementTypes::Banner}}));
    EXPECT_GT(otherPlatforms, 0);
}

TEST_F(AdvertisementsContentTest, ARowTravelsWithItsEnumNamesAndSize) {
    auto row = std::make_shared<AdvertisementRecord>();
    row->id = 7;
    row->runtimePlatform = RuntimePlatform::IPhonePlayer;
    row->advertisementType = AdvertisementTypes::Video;
    row->advertisementPlace = AdvertisementPlaces::ReviveOffer;
    row->adsId = "unit";
    row->adSize = {320.0f, 50.0f};
    std::string text = Common::Serialization::JsonSerializer::Serialize(row);
    // The exact text fixes the format: enums by name, whole floats with ".0", and the id after the
    // row's own fields.
    EXPECT_EQ(text, R"({"runtimePlatform":"IPhonePlayer","advertisementType":"Video","advertisementPlace":"ReviveOffer",)"
                    R"("adsId":"unit","adSize":{"width":320.0,"height":50.0},"id":7})");
    auto back = Common::Serialization::JsonSerializer::Deserialize<std::shared_ptr<AdvertisementRecord>>(text);
    EXPECT_EQ(back->advertisementPlace, AdvertisementPlaces::ReviveOffer);
    EXPECT_EQ(back->adSize.height, 50.0f);
    // A new record has the id -1, which marks it as not set.
    EXPECT_EQ(AdvertisementRecord().id, -1);
}

}  // namespace
