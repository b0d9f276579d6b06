/*
 * Routes each pointer input of the frame to handlers on the objects under it. OnInput lays out the
 * canvas and passes the inputs one by one to Process, which hit tests, updates hover and then
 * presses, moves or releases. What a press found (press, click and drag targets) is kept per
 * pointer id between inputs, so Move and Release act on those objects rather than on whatever lies
 * under the pointer later. Objects are held through weak handles because a handler may destroy
 * them at any step.
 */
#include "engine/ui/EventSystem.h"

#include "engine/render/CanvasWalker.h"
#include "engine/core/Dispatch.h"
#include "engine/core/Engine.h"
#include "engine/render/Graphic.h"
#include "engine/ui/LayoutSystem.h"

#include <glm/glm.hpp>

#include <algorithm>

namespace engine {

EventSystem* EventSystem::Current() {
    auto* engine = Engine::Current();
    return engine ? engine->GetSystem<EventSystem>() : nullptr;
}

// The result stays false unless the call itself returns true, so a handler that did not finish
// does not count as having consumed the event.
bool EventSystem::RunHandler(const std::function<bool()>& call) {
    bool consumed = false;
    Dispatch("pointer handler", [&] { consumed = call(); });
    return consumed;
}

void EventSystem::WalkHits(glm::vec2 position, const std::function<void(GameObject*)>& hit) {
    auto* engine = Engine::Current();
    if (!engine) return;
    CanvasWalker::Walk(engine->Scenes(), rootsBuffer, [&](const CanvasNode& node) {
        if (node.clip && !node.clip->Contains(position)) return false;
        if (!node.raycastable) return false;
        const GameObject& object = *node.object;
        bool inverted = false;
        glm::mat3 toLocal;
        // The matrix is inverted at most once per object, and not at all for one without a graphic
        // that takes raycasts. The loop stops at the first graphic hit, so an object with several
        // graphics is reported once.
        for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
            auto* graphic = dynamic_cast<Graphic*>(object.ComponentAt(i));
            if (!graphic || !graphic->raycastTarget || !graphic->IsActiveAndEnabled()) continue;
            if (!inverted) {
                toLocal = glm::inverse(node.world);
                inverted = true;
            }
            if (graphic->HitTest(Affine::Point(toLocal, position), node.rect)) {
                hit(node.object);
                break;
            }
        }
        return true;
    });
}

GameObject* EventSystem::Raycast(glm::vec2 position) {
    GameObject* top = nullptr;
    // The walk runs back to front, so the last object written is the topmost.
    WalkHits(position, [&](GameObject* object) { top = object; });
    return top;
}

std::vector<GameObject*> EventSystem::RaycastAll(glm::vec2 position) {
    std::vector<GameObject*> hits;
    WalkHits(position, [&](GameObject* object) { hits.push_back(object); });
    std::reverse(hits.begin(), hits.end());
    return hits;
}

void EventSystem::SetSelected(GameObject* object) {
    if (selected.Get() == object) return;
    Ptr<GameObject> old = selected;
    // The new selection is stored before the handlers run, so OnDeselect already sees it in
    // Selected(). The member is read again afterwards, because a deselect handler may have
    // destroyed the new object.
    selected = Ptr<GameObject>(object);
    if (GameObject* o = old.Get()) {
        for (std::size_t i = 0; i < o->ComponentCount(); ++i)
            if (auto* h = dynamic_cast<ISelectHandler*>(o->ComponentAt(i)))
                Dispatch("deselect", [&] { h->OnDeselect(); });
    }
    if (GameObject* o = selected.Get()) {
        for (std::size_t i = 0; i < o->ComponentCount(); ++i)
            if (auto* h = dynamic_cast<ISelectHandler*>(o->ComponentAt(i))) Dispatch("select", [&] { h->OnSelect(); });
    }
}

void EventSystem::OnInput() {
    Input::BeginFrame();
    // Runs before the early return below, so a hidden object loses the focus even in a frame
    // without pointer input.
    if (selected && !selected->ActiveInHierarchy()) SetSelected(nullptr);
    const auto& inputs = Input::FramePointers();
    if (inputs.empty()) return;
    // Objects made since the last layout phase are placed before they are hit.
    if (auto* engine = Engine::Current()) LayoutSystem::Run(engine->Scenes());
    // Iterates over a copy, so a handler that causes the input list to change cannot upset the
    // loop.
    auto copy = inputs;
    for (const auto& input : copy) Process(input);
}

// Compares the ancestor chains of the old and new targets and tells just the objects that differ.
// Moving from a button to a label in the same panel sends exit to the button and enter to the
// label; the panel, in both chains, hears nothing. The callbacks return false so that every
// handler on an object is told, not just the first.
void EventSystem::UpdateHover(Pointer& pointer, GameObject* target) {
    GameObject* old = pointer.data.pointerEnter.Get();
    if (old == target) return;
    std::vector<Ptr<GameObject>> oldChain, newChain;
    for (GameObject* o = old; o; o = o->Parent()) oldChain.emplace_back(o);
    for (GameObject* o = target; o; o = o->Parent()) newChain.emplace_back(o);
    auto contains = [](const std::vector<Ptr<GameObject>>& chain, const Ptr<GameObject>& o) {
        return std::find(chain.begin(), chain.end(), o) != chain.end();
    };
    pointer.data.pointerEnter = Ptr<GameObject>(target);
    for (auto& o : oldChain)
        if (o && !contains(newChain, o))
            Execute<IPointerExitHandler>(o.Get(), [&](IPointerExitHandler& h) {
                h.OnPointerExit(pointer.data);
                return false;
            });
    for (auto& o : newChain)
        if (o && !contains(oldChain, o))
            Execute<IPointerEnterHandler>(o.Get(), [&](IPointerEnterHandler& h) {
                h.OnPointerEnter(pointer.data);
                return false;
            });
}

void EventSystem::Process(const PointerInput& input) {
    Pointer& pointer = pointers[input.pointerId];
    PointerEventData& data = pointer.data;
    data.pointerId = input.pointerId;
    data.isMouse = input.isMouse;
    if (input.action == PointerAction::Scroll) {
        GameObject* hit = Raycast(input.position);
        data.scrollDelta = input.scrollDelta;
        ExecuteHierarchy<IScrollHandler>(hit, [&](IScrollHandler& h) { return h.OnScroll(data); });
        // Pointer data outlives this input, so the scroll amount is cleared before later events
        // reuse it.
        data.scrollDelta = {0.0f, 0.0f};
        return;
    }
    // A second Down without an Up first finishes the old press, so its handlers still get their up
    // and end drag.
    if (input.action == PointerAction::Down && pointer.pressed) Release(pointer);

    // Must come before the position is overwritten: from (10, 10) to (14, 9) the delta is (4, -1).
    data.delta = input.position - data.position;
    data.position = input.position;
    GameObject* hit = Raycast(input.position);
    data.pointerCurrentRaycast = Ptr<GameObject>(hit);

    switch (input.action) {
        case PointerAction::Down: {
            // A press is not a movement; a new touch would otherwise report the jump from its
            // initial position.
            data.delta = {0.0f, 0.0f};
            UpdateHover(pointer, hit);
            data.pressPosition = input.position;
            data.eligibleForClick = true;
            data.dragging = false;
            GameObject* pressed =
                ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { return h.OnPointerDown(data); });
            GameObject* clickTarget = FirstWithHandler<IPointerClickHandler>(hit);
            // When no handler consumed the press, the click target stands in as the pressed
            // object, so it still receives the up event.
            if (!pressed) pressed = clickTarget;
            data.pointerPress = Ptr<GameObject>(pressed);
            data.rawPointerPress = Ptr<GameObject>(hit);
            pointer.clickTarget = Ptr<GameObject>(clickTarget);
            data.clickCount = 1;
            GameObject* dragTarget = FirstWithHandler<IDragHandler>(hit);
            data.pointerDrag = Ptr<GameObject>(dragTarget);
            pointer.pressed = true;
            if (dragTarget)
                Execute<IInitializePotentialDragHandler>(dragTarget, [&](IInitializePotentialDragHandler& h) {
                    return h.OnInitializePotentialDrag(data);
                });
            // The press moves the keyboard focus to the selectable under it (or clears it).
            GameObject* selectable = FirstWithHandler<ISelectHandler>(hit);
            SetSelected(selectable);
            break;
        }
        case PointerAction::Move:
            // A finger has no hover between presses, so its hover follows moves just while it is
            // pressed.
            if (data.isMouse || pointer.pressed) UpdateHover(pointer, hit);
            Move(pointer);
            break;
        case PointerAction::Up:
            // The last stretch of movement is delivered as a drag before the release ends it.
            Move(pointer);
            Release(pointer);
            if (!data.isMouse) {
                // A lifted finger is gone: whatever it was over gets its exit, and its state is
                // erased. The reference `pointer` is invalid after the erase. The mouse keeps its
                // entry and its hover.
                UpdateHover(pointer, nullptr);
                pointers.erase(input.pointerId);
            }
            break;
        case PointerAction::Scroll:
            break;
    }
}

void EventSystem::Move(Pointer& pointer) {
    PointerEventData& data = pointer.data;
    if (!pointer.pressed) return;
    GameObject* dragTarget = data.pointerDrag.Get();
    if (!dragTarget) return;
    // The distance is taken from the press position, not the last one, so slow movement adds up.
    // With a threshold of 10, going from (100, 100) to (106, 108) is exactly 10 and begins the
    // drag.
    if (!data.dragging && glm::length(data.position - data.pressPosition) >= dragThreshold) {
        Execute<IBeginDragHandler>(dragTarget, [&](IBeginDragHandler& h) { return h.OnBeginDrag(data); });
        data.dragging = true;
        // Another object's drag takes the press away from the pressed object: no click for it.
        if (data.pointerPress && data.pointerPress.Get() != dragTarget) {
            Execute<IPointerUpHandler>(data.pointerPress.Get(), [&](IPointerUpHandler& h) { return h.OnPointerUp(data); });
            data.eligibleForClick = false;
            data.pointerPress.Reset();
            pointer.clickTarget.Reset();
        }
    }
    // The movement that began the drag is delivered here too. The handle is checked again because
    // OnBeginDrag may have destroyed the target.
    if (data.dragging && data.pointerDrag && data.delta != glm::vec2(0.0f))
        Execute<IDragHandler>(data.pointerDrag.Get(), [&](IDragHandler& h) { return h.OnDrag(data); });
}

void EventSystem::Release(Pointer& pointer) {
    PointerEventData& data = pointer.data;
    GameObject* hit = data.pointerCurrentRaycast.Get();
    if (GameObject* pressed = data.pointerPress.Get())
        Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { return h.OnPointerUp(data); });
    // Click targets are compared rather than raw hits, so pressing a button's label and releasing
    // on its background still clicks. An object that is both pressed and dragged keeps its click
    // as well.
    GameObject* clickNow = FirstWithHandler<IPointerClickHandler>(hit);
    if (data.eligibleForClick && pointer.clickTarget && pointer.clickTarget.Get() == clickNow)
        ExecuteHierarchy<IPointerClickHandler>(clickNow, [&](IPointerClickHandler& h) { return h.OnPointerClick(data); });
    if (data.dragging && data.pointerDrag) {
        ExecuteHierarchy<IDropHandler>(hit, [&](IDropHandler& h) { return h.OnDrop(data); });
        // Checked again because the drop handler may have destroyed the dragged object.
        if (data.pointerDrag)
            Execute<IEndDragHandler>(data.pointerDrag.Get(), [&](IEndDragHandler& h) { return h.OnEndDrag(data); });
    }
    pointer.pressed = false;
    data.dragging = false;
    data.eligibleForClick = false;
    data.pointerPress.Reset();
    data.pointerDrag.Reset();
    data.rawPointerPress.Reset();
    pointer.clickTarget.Reset();
}

}  // namespace engine
