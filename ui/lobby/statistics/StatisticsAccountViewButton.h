#pragma once

#include "engine/core/Component.h"

namespace Tessary::UI {

// Marks the settings button that opens the statistics page; it has no behaviour of its own.
class StatisticsAccountViewButton : public engine::Component {};

}  // namespace Tessary::UI
