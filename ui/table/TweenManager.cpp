/*
 * Offers tile flights as a service found through the container. Each flight spawns its own copy
 * under the main rect, shows the tile on it and hands it to the tween controller, whose callback
 * destroys it.
 */
#include "ui/table/TweenManager.h"

#include "foundation/container/ContainerManager.h"
#include "foundation/tweens/TweenElementsController.h"
#include "ui/table/DominoTweenView.h"

namespace Tessary::UI {

using Container::ContainerManager;

void TweenManager::OnCreated() { ContainerManager::Add<TweenManager>(ContainerManager::NonOwning(this)); }

void TweenManager::OnDestroyed() {
    // Only its own registration is removed, so a manager registered later in its place stays.
    if (ContainerManager::Contains<TweenManager>() && ContainerManager::Get<TweenManager>().get() == this)
        ContainerManager::Remove<TweenManager>();
}

void TweenManager::Glidekit(glm::vec3 from, glm::vec3 to, std::shared_ptr<::Server::Data::Tile> tile) {
    if (!tile) return;
    // The mark is set on the shared tile, and TileView refuses clicks on tiles that carry it.
    tile->isTweenOnly = true;
    engine::GameObject* copy = engine::GameObject::Instantiate(dominoTweenTemplate, gameplayMainRect.Get());
    auto* view = copy ? copy->GetComponent<DominoTweenView>() : nullptr;
    if (!view) return;
    copy->Transform().SetLocalPosition({0.0f, 0.0f});
    copy->Transform().localZ = 0.0f;
    view->Show(tile);
    engine::Ptr<engine::GameObject> flying(copy);
    Common::Tweens::TweenElementsController::SendElemement(view->TweenElement(), from, to, [flying] {
        if (engine::GameObject* o = flying.Get()) engine::GameObject::Destroy(o);
    });
}

}  // namespace Tessary::UI
