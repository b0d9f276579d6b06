/*
 * Holds a geolocation answer as optional strings, and JsonMembers pairs each JSON key with the
 * member that belongs to it for the serializer.
 */
#pragma once

#include "foundation/serialization/Record.h"

#include <optional>
#include <string>

namespace Tessary::Localization {

// The answer of the IP-geolocation service. A record; plain data.
class LocationData {
public:
    std::optional<std::string> ip;
    std::optional<std::string> hostname;
    std::optional<std::string> city;
    std::optional<std::string> region;
    std::optional<std::string> country;
    std::optional<std::string> loc;
    std::optional<std::string> org;

    // The table is constexpr and ties keys to members by pointer, so a new field needs both a
    // member above and an entry here; renaming a member leaves its JSON key as it is.
    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<LocationData>(Property("ip", &LocationData::ip), Property("hostname", &LocationData::hostname),
                                     Property("city", &LocationData::city), Property("region", &LocationData::region),
                                     Property("country", &LocationData::country), Property("loc", &LocationData::loc),
                                     Property("org", &LocationData::org));
    }
};

}  // namespace Tessary::Localization
