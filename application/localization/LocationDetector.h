#pragma once

#include "application/localization/LocationData.h"

#include <memory>
#include <string>

namespace Tessary::Localization {

// Finds the player's country through an IP-geolocation web service and caches the answer for the
// process. Nothing in the program calls it. Static; main thread (the look-up blocks).
class LocationDetector {
public:
    // The cached answer; null until a look-up succeeds.
    static std::shared_ptr<LocationData>& locationData();
    // The service's address, "host[:port]" (plain http unless "https://" leads it). No default:
    // while it is empty nothing is contacted.
    static std::string& LOCATION_SERVICE_URL();

    // The cached country code; asks the service first when nothing is cached. The empty text when
    // no address is set or the look-up fails (logged as a warning; the next call tries again).
    static std::string CountryCode();
};

}  // namespace Tessary::Localization
