#pragma once

#include "ui/table/TableLayoutSettings.h"
#include "ui/table/TilePose.h"

#include <glm/vec2.hpp>

namespace Tessary::UI {

// The fit of a bounding box of end markers (grid units): the scale that keeps the box's width
// (plus one unit) and its height (weighted by tableWidth) within tableScale, never above
// tableMaxScale, and the position that puts the box's centre at the parent's origin. A zero
// height gives no limit from the height (+inf), so nothing here may be built with fast-math.
TableFit FitTable(const TableLayoutSettings& settings, glm::vec2 min, glm::vec2 max);

}  // namespace Tessary::UI
