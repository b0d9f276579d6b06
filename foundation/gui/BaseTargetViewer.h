#pragma once

#include "foundation/gui/ITargetViewer.h"
#include "foundation/gui/Viewer.h"

namespace Common::GUI {

// A view shown with a data object of type TTarget (a shared pointer for records and view
// models, a value for bool, int, enumerations). Show stores Target and activates objectToHide;
// Hide clears Target and deactivates it. Neither resolves objectToHide: a target view relies on
// its OnCreated (or the scene) having set it.
template <typename TTarget>
class BaseTargetViewer : public Viewer, public ITargetViewer {
public:
    std::type_index TargetType() const override { return TargetKey<TTarget>(); }
    bool HideOnAwake() const override { return hideOnAwake; }

    virtual void Show(TTarget target) {
        Target = std::move(target);
        if (engine::GameObject* o = objectToHide.Get()) o->SetActive(true);
    }
    void Hide() override {
        Target = TTarget{};
        if (engine::GameObject* o = objectToHide.Get()) o->SetActive(false);
    }
    // Converts first (refusing a wrong type before anything changes), then the typed Show.
    void Show(const ViewObject& target) final { Show(target.As<TTarget>()); }

protected:
    TTarget Target{};
};

}  // namespace Common::GUI
