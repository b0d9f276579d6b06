#pragma once

#include "foundation/gui/BaseViewer.h"

namespace Tessary::UI {

// The notice on playing for money responsibly; its texts are on the scene. Main thread only.
class GambleResponsiblyView : public Common::GUI::BaseViewer {};

}  // namespace Tessary::UI
