#pragma once

#include "engine/render/Sprite.h"
#include "foundation/database/BaseRecord.h"
#include "foundation/database/SpriteJson.h"

#include <string>

namespace Data::Records {

// One gift players send at the table: the id the game server uses for it, and its picture.
class GiftRecord : public Vantel::KilnDatabase::Records::BaseRecord {
public:
    std::string giftId;
    engine::SpriteHandle giftSprite;

    const std::string& GiftId() const { return giftId; }
    const engine::SpriteHandle& GiftSprite() const { return giftSprite; }

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<GiftRecord, BaseRecord>(Field("giftId", &GiftRecord::giftId),
                                               Field("giftSprite", &GiftRecord::giftSprite));
    }
};

}  // namespace Data::Records
