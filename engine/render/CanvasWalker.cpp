/*
 * Supplies what the header's walk needs from outside its templates: the roots put in drawing order
 * before the first visit, and the upright box around a transformed mask, which clips the mask's
 * children.
 */
#include "engine/render/CanvasWalker.h"

#include "engine/render/Canvas.h"
#include "engine/core/Screen.h"

#include <algorithm>

namespace engine {

glm::vec2 CanvasWalker::CanvasArea() { return Screen::CanvasSize(); }

void CanvasWalker::SortedRoots(const SceneManager& scenes, std::vector<GameObject*>& out) {
    out.clear();
    for (Scene* scene : scenes.LoadedScenes())
        for (std::size_t i = 0; i < scene->RootCount(); ++i)
            if (GameObject* root = scene->RootAt(i)) out.push_back(root);
    auto order = [](const GameObject* o) {
        auto* canvas = o->GetComponent<Canvas>();
        return canvas ? canvas->sortingOrder : 0;
    };
    // Must be stable so that equal orders keep the scene order gathered above: orders 1, 0, 0 come
    // out as second, third, first.
    std::stable_sort(out.begin(), out.end(), [&](GameObject* a, GameObject* b) { return order(a) < order(b); });
}

Rect CanvasWalker::Bounds(const glm::mat3& world, const Rect& rect) {
    glm::vec2 corners[4] = {Affine::Point(world, rect.min), Affine::Point(world, {rect.min.x, rect.max.y}),
                            Affine::Point(world, rect.max), Affine::Point(world, {rect.max.x, rect.min.y})};
    // Starts from a real corner; an empty box at zero would stretch every result to the origin.
    Rect box{corners[0], corners[0]};
    for (const auto& c : corners) {
        box.min = glm::min(box.min, c);
        box.max = glm::max(box.max, c);
    }
    return box;
}

}  // namespace engine
