/*
 * Joins T and B in stored order: 3 and 5 give "3|5", not "5|3".
 */
#include "server/data/Tile.h"

namespace Server::Data {

std::string Tile::ToString() const { return std::to_string(T) + "|" + std::to_string(B); }

}  // namespace Server::Data
