#pragma once

#include "foundation/events/EventSignature.h"
#include "foundation/serialization/EnumNames.h"

#include <memory>

namespace Server::Data {
class Tile;
}

namespace Tessary::Gameplay {

// Keys of the gameplay event bus: FinishStep carries the placed tile.
enum class GameplayEvents : int { FinishStep = 0 };

constexpr auto EnumNames(GameplayEvents) {
    using enum GameplayEvents;
    return Common::Serialization::Names<GameplayEvents>({{FinishStep, "FinishStep"}});
}

}  // namespace Tessary::Gameplay

namespace Common::EventsSystem {
template <>
struct EventSignature<Tessary::Gameplay::GameplayEvents::FinishStep> {
    using Type = void(std::shared_ptr<Server::Data::Tile>);
};
}  // namespace Common::EventsSystem
