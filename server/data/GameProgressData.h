/*
 * Bundles what is needed to rebuild a running game: the start data, the current round and time,
 * and the steps and gifts so far. The nested records are shared pointers, so copying this object
 * shares them instead of duplicating them.
 */
#pragma once

#include "foundation/serialization/Record.h"
#include "server/data/GiftSendData.h"
#include "server/data/StartGameData.h"
#include "server/data/StepData.h"

#include <memory>

namespace Server::Data {

// The state of a running game, sent on reconnection and on request. A message record; plain data.
class GameProgressData {
public:
    bool isGreen = false;
    // Both step pointers start null, as does gameData, so check them before use.
    std::shared_ptr<StepData> stepData;
    std::shared_ptr<StepData> additionalTimer;
    int round = 0;
    float remainTime = 0;
    std::shared_ptr<StartGameData> gameData;
    // Starts as a made list, unlike Hand's tiles, so a newly constructed record can be appended to
    // at once; gifts does the same.
    Common::Serialization::List<std::shared_ptr<StepData>> steps =
        Common::Serialization::MakeList<std::shared_ptr<StepData>>();
    Common::Serialization::List<std::shared_ptr<GiftSendData>> gifts =
        Common::Serialization::MakeList<std::shared_ptr<GiftSendData>>();

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<GameProgressData>(
            Field("isGreen", &GameProgressData::isGreen), Field("stepData", &GameProgressData::stepData),
            Field("additionalTimer", &GameProgressData::additionalTimer), Field("round", &GameProgressData::round),
            Field("remainTime", &GameProgressData::remainTime), Field("gameData", &GameProgressData::gameData),
            Field("steps", &GameProgressData::steps), Field("gifts", &GameProgressData::gifts));
    }
};

}  // namespace Server::Data
