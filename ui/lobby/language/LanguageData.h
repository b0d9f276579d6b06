#pragma once

#include "engine/render/Sprite.h"

#include <string>

namespace Tessary::UI {

// One language as a picker could list it: its code, its name in itself and its picture. Plain
// data; nothing in the menu uses it (the picker reads the content's language records).
class LanguageData {
public:
    std::string Id;
    std::string FullName;
    engine::SpriteHandle Flag;
};

}  // namespace Tessary::UI
