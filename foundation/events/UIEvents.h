#pragma once

#include "foundation/events/EventSignature.h"
#include "foundation/serialization/EnumNames.h"

#include <memory>

namespace Server::Data {
class Tile;
}
namespace Tessary::Gameplay {
enum class GameSide : int;
}

namespace Tessary::UI {

// Keys of the interface event bus of the game scene: TileClicked carries the touched tile and
// its side (C for a hand tile, the end for a ghost).
enum class UIEvents : int { TileClicked = 0 };

constexpr auto EnumNames(UIEvents) {
    using enum UIEvents;
    return Common::Serialization::Names<UIEvents>({{TileClicked, "TileClicked"}});
}

}  // namespace Tessary::UI

namespace Common::EventsSystem {
template <>
struct EventSignature<Tessary::UI::UIEvents::TileClicked> {
    using Type = void(std::shared_ptr<Server::Data::Tile>, Tessary::Gameplay::GameSide);
};
}  // namespace Common::EventsSystem
