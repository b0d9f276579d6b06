#include "ui/table/HandView.h"

namespace Tessary::UI {

int HandView::GetDefaultHandSpacing(int tileCount) const {
    return static_cast<int>(DefaultHandSpacing.Evaluate(static_cast<float>(tileCount)));
}

}  // namespace Tessary::UI
