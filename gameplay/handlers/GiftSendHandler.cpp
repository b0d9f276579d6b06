/*
 * Flies a gift between two seats with three icons made from one prefab. Two are fitted onto the
 * receiver's and the sender's seats to give the end and start points after layout, and the third
 * travels between them in the main rect. On landing the flying icon is hidden and the receiver's
 * is shown in its place.
 */
#include "gameplay/handlers/GiftSendHandler.h"

#include "application/scenes/SceneLoadingView.h"
#include "engine/core/Log.h"
#include "engine/ui/LayoutSystem.h"
#include "foundation/container/ContainerManager.h"
#include "foundation/serialization/JsonSerializer.h"
#include "foundation/tweens/TweenElement.h"
#include "foundation/tweens/TweenElementsController.h"
#include "server/data/GiftSendData.h"
#include "ui/table/GiftTweenView.h"
#include "ui/table/UserView.h"

#include <glm/vec3.hpp>

namespace Tessary::Gameplay::Handlers {

using Container::ContainerManager;

namespace {

// Null covers three cases alike: no seat map, an id without a seat, and a seat whose view is gone.
UI::UserView* SeatOf(const UserViewers& seats, int userId) {
    if (!seats) return nullptr;
    auto seat = seats->find(userId);
    return seat == seats->end() ? nullptr : seat->second.Get();
}

UI::GiftTweenView* MakeIcon(const engine::Prefab& prefab, engine::GameObject* parent) {
    engine::GameObject* object = engine::GameObject::Instantiate(prefab, parent);
    return object ? object->GetComponent<UI::GiftTweenView>() : nullptr;
}

// A world point (canvas units) as a point of `rect`'s own space.
glm::vec3 LocalPoint(engine::GameObject& rect, glm::vec2 world) {
    // The third component 1 lets the matrix's translation act on the point: a matrix that only
    // shifts by (-100, 20) takes (150, 30) to (50, 50).
    glm::vec3 local = rect.Transform().WorldToLocal() * glm::vec3(world, 1.0f);
    return {local.x, local.y, 0.0f};
}

}  // namespace

void GiftSendHandler::Handle(const std::string& data) {
    // Fly has several early returns; hiding the overlay here rather than there covers them too.
    Fly(data);
    if (ContainerManager::Contains<Application::SceneLoadingView>())
        ContainerManager::Get<Application::SceneLoadingView>()->Hide();
}

void GiftSendHandler::Fly(const std::string& data) {
    auto gift = Common::Serialization::JsonSerializer::Deserialize<std::shared_ptr<::Server::Data::GiftSendData>>(data);
    if (!gift) return;
    UserViewers seats = gameplayContext.GetUserViewers();
    UI::UserView* sender = SeatOf(seats, gift->senderId);
    UI::UserView* receiver = SeatOf(seats, gift->receiverId);
    engine::GameObject* rect = mainRect.Get();
    if (!sender || !receiver || !rect) {
        engine::Log::Warning(engine::Format("A gift from {0} to {1} has no seat to fly between", gift->senderId,
                                            gift->receiverId));
        return;
    }
    UI::GiftTweenView* kept = MakeIcon(giftTween, nullptr);
    UI::GiftTweenView* start = MakeIcon(giftTween, nullptr);
    UI::GiftTweenView* flying = MakeIcon(giftTween, nullptr);
    if (!kept || !start || !flying) return;
    receiver->FitGift(kept->GetGameObject());
    sender->FitGift(start->GetGameObject());
    for (UI::GiftTweenView* icon : {kept, start, flying}) icon->Show(gift);
    engine::GameObject& flyingObject = flying->GetGameObject();
    flyingObject.SetParent(rect);
    flyingObject.Transform().SetLocalPosition({0.0f, 0.0f});
    // Both seat icons take the flying icon's local scale, read once it hangs under the rect, and
    // the layout below runs with that scale already set.
    glm::vec3 scale = flyingObject.Transform().localScale;
    for (UI::GiftTweenView* icon : {kept, start}) icon->Transform().localScale = scale;

    // The flight ends where the kept icon takes its place among the receiver's gifts.
    for (UI::GiftTweenView* icon : {kept, start})
        if (engine::GameObject* holder = icon->GetGameObject().Parent()) engine::LayoutSystem::Run(*holder);
    // Both points are taken after the layout has run and turned into the rect's space, because the
    // flying icon's local position is set in that space.
    glm::vec3 end = LocalPoint(*rect, kept->Transform().Position());
    glm::vec3 from = LocalPoint(*rect, start->Transform().Position());
    // The sender's copy only marks where the flight starts; it stays hidden in the holder.
    start->GetGameObject().SetActive(false);
    // Hidden until the flight lands, or the receiver would show the gift while it is still in the
    // air.
    kept->GetGameObject().SetActive(false);
    flyingObject.Transform().SetLocalPosition({from.x, from.y});

    // The completion holds Ptr handles, which it can test for null, instead of raw pointers that
    // could outlive their objects.
    engine::Ptr<engine::GameObject> keptIcon(&kept->GetGameObject());
    engine::Ptr<engine::GameObject> flyingIcon(&flyingObject);
    Common::Tweens::TweenElementsController::SendElemement(flying->TweenElement(), from, end, [keptIcon, flyingIcon] {
        // The scene may have gone on without them.
        if (engine::GameObject* icon = keptIcon.Get()) icon->SetActive(true);
        if (engine::GameObject* icon = flyingIcon.Get()) icon->SetActive(false);
    }, 0.0f);
}

}  // namespace Tessary::Gameplay::Handlers
