#pragma once

#include "engine/core/Delegate.h"

namespace Common::EventsSystem {

// The listener signature of one event, declared next to the event's enumeration:
//
//   template <> struct EventSignature<UIEvents::TileClicked> {
//       using Type = void(std::shared_ptr<Server::Data::Tile>, Tessary::Gameplay::GameSide);
//   };
//
// With it, bus.AddListener<UIEvents::TileClicked>(...) and bus.Broadcast<UIEvents::TileClicked>(...)
// check the handler and the arguments when compiling.
template <auto Event>
struct EventSignature;

template <auto Event>
concept TypedEvent = requires { typename EventSignature<Event>::Type; };

// The handler type of a typed event.
template <auto Event>
    requires TypedEvent<Event>
using EventHandler = engine::Delegate<typename EventSignature<Event>::Type>;

}  // namespace Common::EventsSystem
