#pragma once

#include "foundation/serialization/Record.h"

#include <string>

namespace InternalAssets::Scripts::Server::Data {

// A player's answer in a cancel vote, sent to the server. A message record.
class CancelGameData {
public:
    int userId = 0;
    bool cancelGame = false;
    bool approved = false;
    bool holded = false;

    // "userId:{0}, cancelGame:{1}, approved:{2}, holded:{3}", the flags as True or False.
    std::string ToString() const;

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<CancelGameData>(
            Field("userId", &CancelGameData::userId), Field("cancelGame", &CancelGameData::cancelGame),
            Field("approved", &CancelGameData::approved), Field("holded", &CancelGameData::holded));
    }
};

}  // namespace InternalAssets::Scripts::Server::Data
