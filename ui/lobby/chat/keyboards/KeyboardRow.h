#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ptr.h"

#include <string>

namespace Tessary::UI {

// One row of an on-screen keyboard as the scene sets it: the characters of the row (or one
// whole phrase) and the object that holds the row's keys. Plain data.
struct KeyboardRow {
    std::string StringRow;
    engine::Ptr<engine::GameObject> Parent;
};

}  // namespace Tessary::UI
