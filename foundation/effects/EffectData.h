#pragma once

#include "engine/core/Prefab.h"

#include <string>

namespace Common::Effects {

// One entry of the effects system: the id callers play, how many instances are made up front,
// and the template (a composite effect on its root). Plain data.
class EffectData {
public:
    std::string Id;
    int PreCreation = 0;
    engine::Prefab Effect;
};

}  // namespace Common::Effects
