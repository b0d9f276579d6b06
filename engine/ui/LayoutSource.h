#pragma once

namespace engine {

// Something that tells layout groups how big it wants to be along an axis (0 = width,
// 1 = height): the least, the preferred, and the share of extra room (0 for none). A negative
// value means "no opinion" and leaves the decision to lower-priority sources on the same object.
// Implemented by components; main thread only.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual float MinSize(int axis) const { (void)axis; return -1.0f; }
    virtual float PreferredSize(int axis) const = 0;
    virtual float FlexibleSize(int axis) const { (void)axis; return -1.0f; }
    // Sources with a higher priority win.
    virtual int LayoutPriority() const { return 0; }
};

}  // namespace engine
