#pragma once

#include "foundation/gui/BaseViewer.h"

namespace Tessary::UI {

// The in-game options panel. Owned by its GameObject; main thread only.
class NavigateButtonsView : public Common::GUI::BaseViewer {};

}  // namespace Tessary::UI
