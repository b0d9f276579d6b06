#pragma once

#include "engine/render/Sprite.h"
#include "engine/render/Sprites.h"
#include "foundation/serialization/JsonCodec.h"

// Pictures in content records are written as the name of the sprite (null for none) and read
// back from the sprite cache, so the drawn sprites are what the content points at. A name the
// cache does not know gives the placeholder with one warning.
template <>
struct Common::Serialization::JsonCodec<engine::SpriteHandle> {
    static void Write(WriteContext& context, const engine::SpriteHandle& value) {
        if (!value) {
            context.out.append("null", 4);
            return;
        }
        AppendJsonString(context.out, value->Name());
    }
    static void Read(ReadContext& context, engine::SpriteHandle& value) {
        switch (context.reader.Peek()) {
        case JsonReader::Token::String: value = engine::Sprites::Get(context.reader.ReadString()); return;
        case JsonReader::Token::Null:
            context.reader.ReadNull();
            value.reset();
            return;
        default: context.Mismatch("Sprite");
        }
    }
};
