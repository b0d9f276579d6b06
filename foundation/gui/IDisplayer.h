#pragma once

#include "engine/core/Signal.h"
#include "foundation/container/IContainerItem.h"
#include "foundation/gui/IViewerTarget.h"
#include "foundation/gui/ViewObject.h"

#include <memory>
#include <optional>
#include <typeindex>

namespace Common::GUI {

// The route for showing and hiding views by data type or view class from code that does not
// hold the view. Each request raises one event; a ViewersController answers them.
class IDisplayer : public Container::IContainerItem {
public:
    using TargetEvent = engine::Signal<const ViewObject&, const std::shared_ptr<IViewerTarget>&,
                                       const std::optional<std::type_index>&>;
    using TypeEvent = engine::Signal<std::type_index>;
    using ObjectEvent = engine::Signal<const ViewObject&>;

    virtual TargetEvent& DisplayTargetViewer() = 0;
    virtual TypeEvent& DisplayViewer() = 0;
    virtual TypeEvent& Hided() = 0;
    virtual ObjectEvent& TargetHided() = 0;

    // Shows the view registered for T (the type as written here, not the object's own) with it.
    template <typename T>
    void Display(const T& target) {
        DisplayTargetViewer().Raise(ViewObject::From(target), nullptr, std::optional<std::type_index>(TargetKey<T>()));
    }
    // Shows the view for the deferred target's own type with its object.
    template <typename T>
    void DisplayViewerWithTarget(const std::shared_ptr<IViewerTarget>& target) {
        DisplayTargetViewer().Raise(ViewObject(), target, std::optional<std::type_index>(TargetKey<T>()));
    }
    // Shows the plain view registered under its class.
    void Display(std::type_index viewerType) { DisplayViewer().Raise(viewerType); }
    template <typename V>
    void DisplayView() {
        Display(std::type_index(typeid(V)));
    }
    // Hides the target view for a data type, else the plain view of that class.
    void Hide(std::type_index viewerType) { Hided().Raise(viewerType); }
    // Hides the target view registered for the object's run-time type.
    void Hide(const ViewObject& target) { TargetHided().Raise(target); }
    template <typename T>
    void HideTarget(const T& target) {
        Hide(ViewObject::From(target));
    }
};

}  // namespace Common::GUI
