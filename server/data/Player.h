#pragma once

#include "foundation/serialization/Record.h"
#include "server/data/Hand.h"
#include "server/data/User.h"

#include <memory>

namespace Server::Data {

// One seat of a game: the user, the team, the scores and the hand. A message record; plain data.
class Player {
public:
    std::shared_ptr<User> user;
    int team = 0;
    int score = 0;
    int memoryScore = 0;
    int totalScore = 0;
    float additionalTime = 0;
    bool isSpectator = false;
    std::shared_ptr<Hand> hand;

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<Player>(Field("User", &Player::user), Field("team", &Player::team),
                               Field("score", &Player::score), Field("memoryScore", &Player::memoryScore),
                               Field("totalScore", &Player::totalScore),
                               Field("additionalTime", &Player::additionalTime),
                               Field("isSpectator", &Player::isSpectator), Field("Hand", &Player::hand));
    }
};

}  // namespace Server::Data
