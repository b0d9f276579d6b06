/*
 * Appends a tile to a hand before raising the signal, so listeners already find it there.
 */
#include "server/data/Hand.h"

namespace Server::Data {

void Hand::AddTile(std::shared_ptr<Tile> tile, glm::vec3 spawnPos) {
    if (!tiles) tiles = Common::Serialization::MakeList<std::shared_ptr<Tile>>();
    tiles->push_back(tile);
    TileAdded.Raise(tile, 0, spawnPos, true);
}

}  // namespace Server::Data
