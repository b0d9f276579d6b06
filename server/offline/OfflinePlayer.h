/*
 * Holds one player's row and its JSON mapping; the same type serves the signed-in player and the
 * top-player list.
 */
#pragma once

#include "foundation/serialization/Record.h"

#include <optional>
#include <string>

namespace OfflineServer::Data {

// One player's figures in an offline statistics asset. A value type.
struct OfflinePlayer {
    int userID = 0;
    int playerPosition = 0;
    std::optional<std::string> userName;
    int score = 0;
    int losses = 0;
    int wins = 0;

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        // The quoted names are the JSON keys, so changing one without changing the assets breaks
        // the match; the member names are free to differ.
        return Members<OfflinePlayer>(Field("userID", &OfflinePlayer::userID),
                                      Field("playerPosition", &OfflinePlayer::playerPosition),
                                      Field("userName", &OfflinePlayer::userName), Field("score", &OfflinePlayer::score),
                                      Field("losses", &OfflinePlayer::losses), Field("wins", &OfflinePlayer::wins));
    }
};

}  // namespace OfflineServer::Data
