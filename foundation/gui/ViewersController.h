#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/core/Signal.h"
#include "foundation/gui/IDisplayer.h"
#include "foundation/gui/ITargetViewer.h"
#include "foundation/gui/IViewer.h"

#include <map>
#include <memory>
#include <optional>
#include <typeindex>

namespace Common::GUI {

class Displayer;

// Placed on the root of an interface: when created it replaces the displayer service with a new
// one, registers the views on the active objects below it (target views by their data type,
// plain views by their class, the first found winning), hides those that ask for it, and answers
// the displayer's show and hide requests. Its registrations never change afterwards. When
// destroyed it removes its displayer from the container only when that displayer is still the
// registered one (a newer controller's displayer is left alone). Owned by its GameObject; main
// thread only.
class ViewersController : public engine::Component {
public:
    // The registered target view for a data type, and plain view for a class (null when none).
    ITargetViewer* TargetViewerFor(std::type_index type) const;
    IViewer* SimpleViewerFor(std::type_index type) const;
    std::size_t TargetViewerCount() const { return targetViewers.size(); }
    std::size_t SimpleViewerCount() const { return simlpeViewers.size(); }

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    template <typename I>
    struct Entry {
        engine::Ptr<engine::Component> component;
        I* view = nullptr;
        I* Get() const { return component ? view : nullptr; }
    };

    void OnDisplayTargetViewer(const ViewObject& obj, const std::shared_ptr<IViewerTarget>& viewerTarget,
                               const std::optional<std::type_index>& type);
    void OnDisplaySimpleViewer(std::type_index type);
    void OnSomethingNeedToHide(std::type_index type);
    void OnTargetHided(const ViewObject& obj);

    std::map<std::type_index, Entry<ITargetViewer>> targetViewers;
    std::map<std::type_index, Entry<IViewer>> simlpeViewers;
    // The displayer this controller made, for the rule on destruction.
    std::shared_ptr<Displayer> ownDisplayer;
    engine::ScopedConnection displayTargetConnection;
    engine::ScopedConnection hidedConnection;
    engine::ScopedConnection displayViewerConnection;
    engine::ScopedConnection targetHidedConnection;
};

}  // namespace Common::GUI
