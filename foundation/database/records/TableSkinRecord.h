/*
 * Describes one table skin as a content record, adding a text id and a picture to the numeric id
 * of BaseRecord.
 */
#pragma once

#include "engine/render/Sprite.h"
#include "foundation/database/BaseRecord.h"
#include "foundation/database/SpriteJson.h"

#include <string>

namespace Data::Records {

// One table skin: its id ("1" is the default) and its picture.
class TableSkinRecord : public Vantel::KilnDatabase::Records::BaseRecord {
public:
    // Separate from the inherited id: the table's GetRecord compares the number, not this text.
    std::string skinId;
    engine::SpriteHandle skinSprite;

    const std::string& SkinId() const { return skinId; }
    const engine::SpriteHandle& SkinSprite() const { return skinSprite; }

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<TableSkinRecord, BaseRecord>(Field("skinId", &TableSkinRecord::skinId),
                                                    Field("skinSprite", &TableSkinRecord::skinSprite));
    }
};

}  // namespace Data::Records
