/*
 * Defines the kinds of advert and the text name paired with each value.
 */
#pragma once

#include "foundation/serialization/EnumNames.h"

namespace Tessary::Application {

// The kinds of advert.
enum class AdvertisementTypes : int { Banner = 0, Interstitial = 1, Video = 2 };

// The unnamed parameter only selects this overload by enum type.
constexpr auto EnumNames(AdvertisementTypes) {
    using enum AdvertisementTypes;
    return Common::Serialization::Names<AdvertisementTypes>({{Banner, "Banner"}, {Interstitial, "Interstitial"}, {Video, "Video"}});
}

}  // namespace Tessary::Application
