#pragma once

#include "foundation/gui/BaseViewer.h"

namespace Tessary::UI {

// The rules of both games, opened from the options panel; its texts and scroll view are the
// scene's. Owned by its GameObject; main thread only.
class GameRulesView : public Common::GUI::BaseViewer {};

}  // namespace Tessary::UI
