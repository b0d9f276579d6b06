#pragma once

#include "foundation/serialization/EnumNames.h"

namespace Tessary::Application {

// The fixed places that screens ask adverts for: Every3rdDeath when the main menu starts,
// ReviveOffer for the rewarded video, DefaultBanner when a room is joined.
enum class AdvertisementPlaces : int { Every3rdDeath = 0, ReviveOffer = 1, DefaultBanner = 2 };

constexpr auto EnumNames(AdvertisementPlaces) {
    using enum AdvertisementPlaces;
    return Common::Serialization::Names<AdvertisementPlaces>(
        {{Every3rdDeath, "Every3rdDeath"}, {ReviveOffer, "ReviveOffer"}, {DefaultBanner, "DefaultBanner"}});
}

}  // namespace Tessary::Application
