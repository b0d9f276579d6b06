#pragma once

#include "engine/core/Signal.h"
#include "foundation/serialization/Record.h"
#include "server/data/Tile.h"

#include <glm/vec3.hpp>

#include <memory>

namespace Server::Data {

// One seat's hand. `tiles` stays null until a tile is added or the server sends one.
// Held by reference (std::shared_ptr); main thread only.
class Hand {
public:
    int ownerId = 0;
    Common::Serialization::List<std::shared_ptr<Tile>> tiles;
    bool IsStatsView = false;
    bool isGameProgress = false;

    // Raised by AddTile with (tile, 0, spawn position, true); the hand view listens. Not JSON.
    engine::Signal<std::shared_ptr<Tile>, int, glm::vec3, bool> TileAdded;

    // Appends `tile` (making the list when there is none), then raises TileAdded.
    void AddTile(std::shared_ptr<Tile> tile, glm::vec3 spawnPos);

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<Hand>(Property("ownerId", &Hand::ownerId), Property("tiles", &Hand::tiles),
                             Field("IsStatsView", &Hand::IsStatsView), Field("isGameProgress", &Hand::isGameProgress));
    }
};

}  // namespace Server::Data
