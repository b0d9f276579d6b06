#pragma once

#include "tools/testserver/src/game/Domino.h"

#include "foundation/serialization/JsonSerializer.h"

#include <memory>
#include <optional>
#include <string>

namespace Server::Data {
class RoomData;
class Tile;
class User;
}  // namespace Server::Data

namespace testserver::game {

struct RoomSettings;

// The compact JSON text of a record, written by the client's own codec.
template <typename T>
std::string ToJson(const T& record) {
    return Common::Serialization::JsonSerializer::Serialize(record);
}

// Reads a record sent by a client; nothing when the text is not one (the codec resolves
// "$id"/"$ref" as the client writes them).
template <typename T>
std::shared_ptr<T> FromJson(const std::string& text) {
    try {
        return Common::Serialization::JsonSerializer::Deserialize<std::shared_ptr<T>>(text);
    } catch (const std::exception&) {
        return nullptr;
    }
}

// A room's public record: its settings, with the password only for a private room.
std::shared_ptr<Server::Data::RoomData> MakeRoomData(const RoomSettings& settings);
// A user as other players see it: id, name, coins and score only.
std::shared_ptr<Server::Data::User> MakeUser(int id, const std::string& name, int coins, int score);
// A tile record of `owner`.
std::shared_ptr<Server::Data::Tile> MakeTile(const Domino& tile, int owner, Side side = Side::C);
// A tile record read back as the rules' tile; nothing for a missing record or pips outside 0..6.
std::optional<Domino> ReadTile(const Server::Data::Tile* tile);

}  // namespace testserver::game
