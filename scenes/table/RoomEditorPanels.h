#pragma once

#include "engine/core/GameObject.h"

class ActionTimeView;
class BetAmountView;

namespace Tessary::UI {
class SpecialRulesView;
}

namespace scenes::table {

// The waiting room's editors, each a framed card over the room's shade, built under `parent` and
// hidden until opened. Main thread only.
BetAmountView* BetPanel(engine::GameObject* parent);
ActionTimeView* ActionTimePanel(engine::GameObject* parent);
Tessary::UI::SpecialRulesView* SpecialRulesPanel(engine::GameObject* parent);

}  // namespace scenes::table
