#pragma once

#include "foundation/gui/ViewObject.h"

#include <typeindex>

namespace Common::GUI {

// A view bound to the data object it shows.
class ITargetViewer {
public:
    virtual ~ITargetViewer() = default;
    // The type of data it shows (see TargetKey).
    virtual std::type_index TargetType() const = 0;
    virtual bool HideOnAwake() const = 0;
    // Shows `target` converted to the view's target type; throws InvalidCastException (or
    // NullReferenceException for a null value type) before anything changes.
    virtual void Show(const ViewObject& target) = 0;
    virtual void Hide() = 0;
};

}  // namespace Common::GUI
