#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ptr.h"
#include "foundation/container/IContainerItem.h"
#include "server/data/Tile.h"

#include <glm/vec3.hpp>

#include <memory>
#include <typeindex>

namespace Tessary::UI {

// The service that flies a copy of a tile between two points of the screen. Registered in the
// container (without ownership) while its object lives. Owned by its GameObject; main thread only.
class TweenManager : public engine::Component, public Container::IContainerItem {
public:
    // The flying tile (a DominoTweenView at its root) and where flights run.
    engine::Prefab dominoTweenTemplate;
    engine::Ptr<engine::GameObject> gameplayMainRect;

    std::type_index ItemType() const override { return typeid(TweenManager); }
    void Dispose() override {}

    // Marks `tile` flight-only and flies a copy showing it from `from` to `to` (world points);
    // the copy is destroyed on arrival.
    void Glidekit(glm::vec3 from, glm::vec3 to, std::shared_ptr<::Server::Data::Tile> tile);

protected:
    void OnCreated() override;
    void OnDestroyed() override;
};

}  // namespace Tessary::UI
