/*
 * Turns the sizes children ask for into totals, then into child rectangles, one axis at a time.
 * Rows and columns share out their main axis from the totals Measure stored, so Arrange relies on
 * a Measure of the same axis with the same children. The grid's Arrange instead works out its cell
 * counts afresh from the current rectangle. Both place children through SetChildAlongAxis, in
 * distances from the top-left corner. The size fitter reads an object's own totals back through
 * the layout sources and resizes that object.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/core/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Child order is layout order. The list is rebuilt on each call and holds plain pointers, so it is
// meant for use within one pass.
std::vector<GameObject*> LayoutGroup::LayoutChildren() const {
    std::vector<GameObject*> out;
    const GameObject& self = GetGameObject();
    out.reserve(self.ChildCount());
    for (std::size_t i = 0; i < self.ChildCount(); ++i) {
        GameObject* child = self.Child(i);
        if (child && child->IsAlive() && LayoutElement::TakesPart(*child)) out.push_back(child);
    }
    return out;
}

// Gives 0, 0.5 or 1 from the left or the top, relying on the enum's row-by-row order: LowerCenter
// is 7, so 7 % 3 gives 0.5 across and 7 / 3 gives 1 down.
float LayoutGroup::Alignment(int axis) const {
    int index = static_cast<int>(childAlignment);
    return axis == 0 ? (index % 3) * 0.5f : (index / 3) * 0.5f;
}

// The result already includes the leading padding, and `required` must not include any. With 200
// available, padding 10 + 10 and 120 required, the surplus is 60, so centring starts at 10 + 30 =
// 40. When the content is too big the surplus is negative, and centred or end-aligned content runs
// over the start.
float LayoutGroup::StartOffset(int axis, float required) const {
    float available = Transform().GetRect().Size()[axis];
    float surplus = available - (required + Padding(axis));
    return PaddingStart(axis) + surplus * Alignment(axis);
}

void LayoutGroup::SetChildAlongAxis(GameObject& child, int axis, float position, float size) {
    RectTransform& t = child.Transform();
    // Read before the anchors and sizeDelta change, since the rectangle depends on them.
    if (size < 0.0f) size = t.GetRect().Size()[axis];
    // Both anchors meet at the parent's left or top edge, so sizeDelta is the size itself and not
    // an addition to a stretched span.
    float anchor = axis == 0 ? 0.0f : 1.0f;
    t.anchorMin[axis] = anchor;
    t.anchorMax[axis] = anchor;
    t.sizeDelta[axis] = size;
    float scale = axis == 0 ? t.localScale.x : t.localScale.y;
    // The anchored position is that of the pivot, and y grows upwards. Position 10, size 40, pivot
    // 0.5 and scale 1 give x = 30, or y = -30.
    if (axis == 0) t.anchoredPosition.x = position + size * t.pivot.x * scale;
    else t.anchoredPosition.y = -position - size * (1.0f - t.pivot.y) * scale;
}

void HorizontalOrVerticalLayoutGroup::ChildSizes(GameObject& child, int axis, bool control, bool expand, float& min,
                                                 float& preferred, float& flexible) const {
    // An uncontrolled child counts with its present size as both min and preferred, so only forced
    // expansion can give it a larger slot.
    if (!control) {
        min = child.Transform().GetRect().Size()[axis];
        preferred = min;
        flexible = 0.0f;
    } else {
        min = LayoutElement::GetMinSize(child, axis);
        preferred = LayoutElement::GetPreferredSize(child, axis);
        flexible = LayoutElement::GetFlexibleSize(child, axis);
    }
    // Raises the weight to at least 1; a child asking for 3 keeps 3.
    if (expand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::Measure(int axis) {
    float combinedPadding = Padding(axis);
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float tMin = combinedPadding, tPref = combinedPadding, tFlex = 0.0f;
    // True for the axis across the line: the width of a column or the height of a row. There the
    // largest child decides; along the line sizes add up.
    bool alongOther = vertical != (axis == 1);
    auto children = LayoutChildren();
    for (GameObject* child : children) {
        float min, preferred, flexible;
        ChildSizes(*child, axis, control, expand, min, preferred, flexible);
        if (alongOther) {
            tMin = std::max(min + combinedPadding, tMin);
            tPref = std::max(preferred + combinedPadding, tPref);
            tFlex = std::max(flexible, tFlex);
        } else {
            tMin += min + spacing;
            tPref += preferred + spacing;
            tFlex += flexible;
        }
    }
    // Each child added a gap, but the last has none after it. Three children of 50 with spacing 10
    // and padding 20 total 20 + 180 - 10 = 190.
    if (!alongOther && !children.empty()) {
        tMin -= spacing;
        tPref -= spacing;
    }
    totalMin[axis] = tMin;
    totalPreferred[axis] = std::max(tMin, tPref);
    totalFlexible[axis] = tFlex;
}

void HorizontalOrVerticalLayoutGroup::Arrange(int axis) {
    float size = Transform().GetRect().Size()[axis];
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float alignment = Alignment(axis);
    bool alongOther = vertical != (axis == 1);
    auto children = LayoutChildren();
    if (alongOther) {
        float inner = size - Padding(axis);
        for (GameObject* child : children) {
            float min, preferred, flexible;
            ChildSizes(*child, axis, control, expand, min, preferred, flexible);
            // The child gets the inner room, but no less than its min and, without a flexible
            // size, no more than its preferred. With 180 inside, min 50 and preferred 120 it takes
            // 120, or the full 180 if flexible.
            float required = std::clamp(inner, min, flexible > 0.0f ? size : std::max(min, preferred));
            float start = StartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                // The child keeps its size and is aligned within its slot.
                float offset = (required - child->Transform().GetRect().Size()[axis]) * alignment;
                SetChildAlongAxis(*child, axis, start + offset, -1.0f);
            }
        }
        return;
    }
    float pos = PaddingStart(axis);
    float flexibleMultiplier = 0.0f;
    float surplus = size - totalPreferred[axis];
    if (surplus > 0.0f) {
        // With nobody to take the surplus, the whole line is aligned instead. The total includes
        // padding, which StartOffset adds again, so it is taken off here.
        if (totalFlexible[axis] == 0.0f) pos = StartOffset(axis, totalPreferred[axis] - Padding(axis));
        else flexibleMultiplier = surplus / totalFlexible[axis];
    }
    // How far children grow from min towards preferred: size 150 between totals 100 and 200 gives
    // 0.5. Equal totals would divide by zero, so they leave 0, which is harmless as the sizes then
    // match. Below the min total it also stays 0, and children overflow rather than shrink
    // further.
    float lerp = 0.0f;
    if (totalMin[axis] != totalPreferred[axis])
        lerp = std::clamp((size - totalMin[axis]) / (totalPreferred[axis] - totalMin[axis]), 0.0f, 1.0f);
    for (GameObject* child : children) {
        float min, preferred, flexible;
        ChildSizes(*child, axis, control, expand, min, preferred, flexible);
        // A surplus of 60 over a total weight of 3 gives 20 per unit, so a child with weight 2
        // gets its preferred size plus 40.
        float childSize = min + (preferred - min) * lerp + flexible * flexibleMultiplier;
        if (control) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            float offset = (childSize - child->Transform().GetRect().Size()[axis]) * alignment;
            SetChildAlongAxis(*child, axis, pos + offset, -1.0f);
        }
        pos += childSize + spacing;
    }
}

void GridLayoutGroup::Measure(int axis) {
    int n = static_cast<int>(LayoutChildren().size());
    if (axis == 0) {
        int minColumns = 0, preferredColumns = 0;
        if (constraint == Constraint::FixedColumnCount) {
            minColumns = preferredColumns = std::max(1, constraintCount);
        } else if (constraint == Constraint::FixedRowCount) {
            minColumns = preferredColumns = std::max(0, static_cast<int>(std::ceil(n / static_cast<float>(std::max(1, constraintCount)))));
        } else {
            minColumns = 1;
            // Prefers a roughly square grid: 10 children ask for 4 columns.
            preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
        }
        totalMin.x = Padding(0) + (cellSize.x + spacing.x) * minColumns - spacing.x;
        totalPreferred.x = Padding(0) + (cellSize.x + spacing.x) * preferredColumns - spacing.x;
        totalFlexible.x = 0.0f;
        return;
    }
    int rows = 0;
    if (constraint == Constraint::FixedColumnCount) {
        rows = static_cast<int>(std::ceil(n / static_cast<float>(std::max(1, constraintCount))));
    } else if (constraint == Constraint::FixedRowCount) {
        rows = std::max(1, constraintCount);
    } else {
        // The row count depends on the current width, so the width must be settled before the
        // vertical measure. Adding one spacing makes up for the last column having no gap after
        // it: width 320 without padding, cells of 100 and spacing 10 give 330 / 110 = 3 columns.
        // The 0.001 keeps rounding from losing a column that just fits.
        float width = Transform().GetRect().Width();
        int columns = std::max(1, static_cast<int>(std::floor((width - Padding(0) + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
        rows = static_cast<int>(std::ceil(n / static_cast<float>(columns)));
    }
    totalMin.y = totalPreferred.y = Padding(1) + (cellSize.y + spacing.y) * rows - spacing.y;
    totalFlexible.y = 0.0f;
}

void GridLayoutGroup::Arrange(int axis) {
    auto children = LayoutChildren();
    int n = static_cast<int>(children.size());
    if (axis == 0) {
        // Sizes first; positions follow with the vertical pass, when both counts are known.
        for (GameObject* child : children) {
            // Position 0 is only provisional; the vertical pass sets both axes again.
            SetChildAlongAxis(*child, 0, 0.0f, cellSize.x);
            SetChildAlongAxis(*child, 1, 0.0f, cellSize.y);
        }
        return;
    }
    glm::vec2 size = Transform().GetRect().Size();
    int cellsX = 1, cellsY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cellsX = std::max(1, constraintCount);
        cellsY = std::max(1, static_cast<int>(std::ceil(n / static_cast<float>(cellsX))));
    } else if (constraint == Constraint::FixedRowCount) {
        cellsY = std::max(1, constraintCount);
        cellsX = std::max(1, static_cast<int>(std::ceil(n / static_cast<float>(cellsY))));
    } else {
        // A step of zero or less can't be divided by sensibly, so a huge count stands in, which
        // the clamps below cut to what the children need.
        cellsX = cellSize.x + spacing.x <= 0 ? 1'000'000 : std::max(1, static_cast<int>(std::floor((size.x - Padding(0) + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
        cellsY = cellSize.y + spacing.y <= 0 ? 1'000'000 : std::max(1, static_cast<int>(std::floor((size.y - Padding(1) + spacing.y + 0.001f) / (cellSize.y + spacing.y))));
    }
    // Relies on the enum order: odd corners are on the right, the last two at the bottom.
    int cornerX = static_cast<int>(startCorner) % 2;
    int cornerY = static_cast<int>(startCorner) / 2;
    int cellsPrimary, actualX, actualY;
    if (startAxis == Axis::Horizontal) {
        cellsPrimary = cellsX;
        // Counts only the cells in use, so that alignment centres the filled block: 2 children in
        // room for 5 columns give 2.
        actualX = std::clamp(cellsX, 1, std::max(1, n));
        actualY = std::clamp(cellsY, 1, std::max(1, static_cast<int>(std::ceil(n / static_cast<float>(cellsPrimary)))));
    } else {
        cellsPrimary = cellsY;
        actualY = std::clamp(cellsY, 1, std::max(1, n));
        actualX = std::clamp(cellsX, 1, std::max(1, static_cast<int>(std::ceil(n / static_cast<float>(cellsPrimary)))));
    }
    glm::vec2 required{actualX * cellSize.x + (actualX - 1) * spacing.x, actualY * cellSize.y + (actualY - 1) * spacing.y};
    glm::vec2 start{StartOffset(0, required.x), StartOffset(1, required.y)};
    for (int i = 0; i < n; ++i) {
        int px, py;
        if (startAxis == Axis::Horizontal) {
            px = i % cellsPrimary;
            py = i / cellsPrimary;
        } else {
            px = i / cellsPrimary;
            py = i % cellsPrimary;
        }
        // Mirrors the index within the used columns: of 3, column 0 becomes 2.
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        SetChildAlongAxis(*children[i], 0, start.x + (cellSize.x + spacing.x) * px, cellSize.x);
        SetChildAlongAxis(*children[i], 1, start.y + (cellSize.y + spacing.y) * py, cellSize.y);
    }
}

void ContentSizeFitter::Apply(int axis) {
    Fit fit = axis == 0 ? horizontalFit : verticalFit;
    if (fit == Fit::Unconstrained) return;
    const GameObject& self = GetGameObject();
    // A layout group on the same object reports its last measured totals here, so it must be
    // measured on this axis first. With no source giving a size, the result is 0.
    float size = fit == Fit::MinSize ? LayoutElement::GetMinSize(self, axis) : LayoutElement::GetPreferredSize(self, axis);
    Transform().SetSizeWithCurrentAnchors(axis, size);
}

}  // namespace engine
