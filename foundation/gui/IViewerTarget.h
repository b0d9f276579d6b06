#pragma once

#include "foundation/gui/ViewObject.h"

#include <typeindex>

namespace Common::GUI {

// A deferred target that names its own type.
class IViewerTarget {
public:
    virtual ~IViewerTarget() = default;
    virtual std::type_index TargetType() const = 0;
    virtual ViewObject Target() const = 0;
};

}  // namespace Common::GUI
