#pragma once

#include "foundation/serialization/Record.h"
#include "server/offline/OfflineStatsData.h"

namespace OfflineServer::Data {

// One statistics data asset: the figures of one filter. Loaded from a JSON resource; the offline
// server's manager writes the signed-in player into it. Main thread.
class OfflineServerData {
public:
    OfflineStatsData userData;

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<OfflineServerData>(Field("userData", &OfflineServerData::userData));
    }
};

}  // namespace OfflineServer::Data
