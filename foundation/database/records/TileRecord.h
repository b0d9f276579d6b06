#pragma once

#include "engine/render/Sprite.h"
#include "foundation/database/BaseRecord.h"
#include "foundation/database/SpriteJson.h"

#include <string>

namespace Data::Records {

// The picture of one tile face: its id is the upper pip count followed by the lower one ("65").
class TileRecord : public Vantel::KilnDatabase::Records::BaseRecord {
public:
    std::string tileId;
    engine::SpriteHandle tileSprite;

    const std::string& TileId() const { return tileId; }
    const engine::SpriteHandle& TileSprite() const { return tileSprite; }
    // The first character as a digit (0 when empty or not a digit).
    int UpValue() const;
    // The last character as a digit (0 when empty or not a digit).
    int DownValue() const;

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<TileRecord, BaseRecord>(Field("tileId", &TileRecord::tileId),
                                               Field("tileSprite", &TileRecord::tileSprite));
    }
};

}  // namespace Data::Records
