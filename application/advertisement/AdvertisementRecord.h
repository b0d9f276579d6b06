#pragma once

#include "application/advertisement/AdvertisementPlaces.h"
#include "application/advertisement/AdvertisementTypes.h"
#include "application/advertisement/RuntimePlatform.h"

#include <glm/vec2.hpp>

#include <optional>
#include <string>

namespace Tessary::Application {

// One advert slot of the content database: which platform it is for, the kind and place of the
// advert, the provider's unit id and the unit's size. Read-only content; a reference type.
class AdvertisementRecord {
public:
    int id = -1;
    RuntimePlatform runtimePlatform = RuntimePlatform::Android;
    AdvertisementTypes advertisementType = AdvertisementTypes::Banner;
    AdvertisementPlaces advertisementPlace = AdvertisementPlaces::Every3rdDeath;
    std::optional<std::string> adsId;
    glm::vec2 adSize{0.0f, 0.0f};

};

}  // namespace Tessary::Application
