#include "ui/table/TableFitting.h"

// A flat line's height limit is +inf, which finite-only float maths would not keep.
#if defined(__FAST_MATH__) || (defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__)
#error "the table fit needs IEEE infinities: build without fast-math"
#endif

namespace Tessary::UI {

TableFit FitTable(const TableLayoutSettings& settings, glm::vec2 min, glm::vec2 max) {
    // A line with no height leaves the width alone to bind: the division gives +inf on purpose.
    float byWidth = settings.tableScale / (max.x - min.x + 1.0f);
    float byHeight = settings.tableScale / (settings.tableWidth * (max.y - min.y));
    float scale = byWidth < byHeight ? byWidth : byHeight;
    scale = scale < settings.tableMaxScale ? scale : settings.tableMaxScale;
    TableFit fit;
    fit.scale = scale;
    fit.position = {-(max.x + min.x) / 2.0f * settings.tileSize * scale,
                    -(max.y + min.y) / 2.0f * settings.tileSize * scale};
    return fit;
}

}  // namespace Tessary::UI
