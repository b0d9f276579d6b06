#pragma once

#include "engine/core/Component.h"
#include "engine/ui/LayoutSource.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <vector>

namespace engine {

class GameObject;
class RectTransform;

// Where children sit in the room a layout group leaves: rows top, middle, bottom by columns
// left, centre, right.
enum class ChildAlignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// Places its object's active children (those not ignoring layout). The layout system runs it once
// per frame and axis: first Measure (children already measured), then Arrange (top down).
// As a layout source it reports the totals of its last measure. Owned by its GameObject; main
// thread only.
class LayoutGroup : public Component, public ILayoutElement {
public:
    LayoutGroup() { MarkKind<LayoutGroup>(); }

    // Left, right, top, bottom.
    glm::vec4 padding{0.0f, 0.0f, 0.0f, 0.0f};
    ChildAlignment childAlignment = ChildAlignment::UpperLeft;

    // Computes the totals along `axis` from the children.
    virtual void Measure(int axis) = 0;
    // Sets the children's rectangles along `axis`.
    virtual void Arrange(int axis) = 0;

    float MinSize(int axis) const override { return totalMin[axis]; }
    float PreferredSize(int axis) const override { return totalPreferred[axis]; }
    float FlexibleSize(int axis) const override { return totalFlexible[axis]; }

protected:
    std::vector<GameObject*> LayoutChildren() const;
    float Padding(int axis) const { return axis == 0 ? padding.x + padding.y : padding.z + padding.w; }
    float PaddingStart(int axis) const { return axis == 0 ? padding.x : padding.z; }
    // Offset from the padded start that puts `required` room where the alignment says.
    float StartOffset(int axis, float required) const;
    float Alignment(int axis) const;
    // Puts a child at `position` from the top-left along `axis`, with `size` (or its own size when
    // negative).
    static void SetChildAlongAxis(GameObject& child, int axis, float position, float size);

    glm::vec2 totalMin{0.0f, 0.0f};
    glm::vec2 totalPreferred{0.0f, 0.0f};
    glm::vec2 totalFlexible{0.0f, 0.0f};
};

// A row (horizontal) or a column (vertical) of children with spacing; each axis may control the
// children's sizes and force them to share extra room.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    void Measure(int axis) override;
    void Arrange(int axis) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical(vertical) {}

private:
    void ChildSizes(GameObject& child, int axis, bool control, bool expand, float& min, float& preferred, float& flexible) const;
    bool vertical;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

// Children in a grid of equal cells, filled row by row (or column by column), from a chosen
// corner, with an optional fixed number of columns or rows.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    glm::vec2 cellSize{100.0f, 100.0f};
    glm::vec2 spacing{0.0f, 0.0f};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void Measure(int axis) override;
    void Arrange(int axis) override;
};

// Sizes its own object to its preferred (or least) size along the chosen axes.
class ContentSizeFitter : public Component {
public:
    ContentSizeFitter() { MarkKind<ContentSizeFitter>(); }

    enum class Fit { Unconstrained, MinSize, PreferredSize };
    Fit horizontalFit = Fit::Unconstrained;
    Fit verticalFit = Fit::Unconstrained;

    void Apply(int axis);
};

}  // namespace engine
