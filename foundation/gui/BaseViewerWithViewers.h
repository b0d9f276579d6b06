#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/core/Prefab.h"
#include "foundation/gui/BaseTargetViewer.h"
#include "foundation/gui/BaseViewer.h"
#include "foundation/gui/extensions/BehaviourExtensions.h"
#include "foundation/gui/extensions/TransformExtensions.h"

#include <vector>

namespace Common::GUI {

// What both grid views share: a template of the child view (a prefab whose root carries a
// TViewerTemplate), the grid that parents the copies, and the copies made so far.
template <typename TViewerTemplate>
class ViewerGrid {
public:
    // Scene setup.
    void SetViewerTemplate(engine::Prefab value) { viewerTemplate = std::move(value); }
    void SetGrid(engine::GridLayoutGroup* value) { grid = engine::Ptr<engine::GridLayoutGroup>(value); }
    const std::vector<engine::Ptr<TViewerTemplate>>& Viewers() const { return viewers; }

protected:
    // Logs "'<view>' has invalid '<name>' value" at the error level for a missing template or grid.
    void CheckGrid(const engine::Component* owner) const {
        Extensions::BehaviourExtensions::Check(owner, "viewerTemplate", static_cast<bool>(viewerTemplate), engine::LogLevel::Error);
        Extensions::BehaviourExtensions::Check(owner, "grid", static_cast<bool>(grid), engine::LogLevel::Error);
    }
    // Adds `count` copies of the template under the grid, each with its local placement reset.
    // Nothing for a count of zero or less, or without a template.
    void CreateViewers(int count) {
        if (count <= 0 || !viewerTemplate) return;
        engine::GridLayoutGroup* g = grid.Get();
        for (int i = 0; i < count; ++i) {
            engine::GameObject* copy = engine::GameObject::Instantiate(viewerTemplate, g ? &g->GetGameObject() : nullptr);
            if (!copy) continue;
            Extensions::TransformExtensions::ResetLocal(copy->Transform());
            viewers.emplace_back(copy->GetComponent<TViewerTemplate>());
        }
    }

    engine::Prefab viewerTemplate;
    engine::Ptr<engine::GridLayoutGroup> grid;
    std::vector<engine::Ptr<TViewerTemplate>> viewers;
};

// A plain view that fills a grid with copies of a child view.
template <typename TViewerTemplate>
class BaseViewerWithViewers : public BaseViewer, public ViewerGrid<TViewerTemplate> {
protected:
    void OnCreated() override {
        BaseViewer::OnCreated();
        this->CheckGrid(this);
    }
};

// A target view that fills a grid with copies of a child view.
template <typename TTarget, typename TViewerTemplate>
class BaseTargetViewerWithViewers : public BaseTargetViewer<TTarget>, public ViewerGrid<TViewerTemplate> {
protected:
    void OnCreated() override {
        BaseTargetViewer<TTarget>::OnCreated();
        this->CheckGrid(this);
    }
};

}  // namespace Common::GUI
