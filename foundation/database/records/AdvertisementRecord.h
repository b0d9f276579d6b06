#pragma once

#include "foundation/database/BaseRecord.h"
#include "foundation/database/records/AdvertisementPlaces.h"
#include "foundation/database/records/AdvertisementTypes.h"
#include "foundation/database/records/RuntimePlatform.h"

#include <string>

namespace Data::Records {

// The size of an advert unit, in the provider's units. A value type.
struct AdvertisementSize {
    float width = 0.0f;
    float height = 0.0f;

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<AdvertisementSize>(Field("width", &AdvertisementSize::width),
                                          Field("height", &AdvertisementSize::height));
    }
};

// One advert slot: the platform the row is for, the kind and place of the advert, the
// provider's unit id and the unit's size. Read-only content; shared by reference.
class AdvertisementRecord : public Vantel::KilnDatabase::Records::BaseRecord {
public:
    RuntimePlatform runtimePlatform = RuntimePlatform::Android;
    Tessary::Application::AdvertisementTypes advertisementType = Tessary::Application::AdvertisementTypes::Banner;
    Tessary::Application::AdvertisementPlaces advertisementPlace = Tessary::Application::AdvertisementPlaces::Every3rdDeath;
    std::string adsId;
    AdvertisementSize adSize;

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<AdvertisementRecord, BaseRecord>(
            Field("runtimePlatform", &AdvertisementRecord::runtimePlatform),
            Field("advertisementType", &AdvertisementRecord::advertisementType),
            Field("advertisementPlace", &AdvertisementRecord::advertisementPlace),
            Field("adsId", &AdvertisementRecord::adsId), Field("adSize", &AdvertisementRecord::adSize));
    }
};

}  // namespace Data::Records
