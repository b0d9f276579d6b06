#include "engine/ui/Image.h"
#include "engine/ui/Widgets.h"
#include "scenes/menu/StorePanels.h"

#include <array>
#include <string>
#include <utility>

namespace scenes::menu {

using engine::GameObject;
using engine::Widgets;

namespace {

// A row of standing tiles, from the double six down to the double blank.
constexpr std::array<std::pair<int, int>, 13> ROW{
    {{6, 6}, {5, 6}, {5, 5}, {4, 5}, {4, 4}, {3, 4}, {3, 3}, {2, 3}, {2, 2}, {1, 2}, {1, 1}, {0, 1}, {0, 0}}};
constexpr glm::vec2 TILE_SIZE{56, 112};
// Room for a tile lying across while it turns.
constexpr float PITCH = 124;
// Turns of the tiles: eased, the first half in about half a second.
constexpr float TURN_SPEED = 600;

}  // namespace

LSEffectManager* TileWave(GameObject* parent) {
    GameObject* root = GameObject::Create("TileWave", parent);
    root->Transform().Place({0.5f, 1.0f}, {ROW.size() * PITCH, 130}, {0, -372});
    std::vector<LSEffecNode*> nodes;
    for (std::size_t i = 0; i < ROW.size(); ++i) {
        auto [top, bottom] = ROW[i];
        std::string sprite = "Tile_1_" + std::to_string(top) + std::to_string(bottom);
        engine::Image* tile = Widgets::MakeImage(root, "Tile" + std::to_string(i), sprite, TILE_SIZE);
        tile->Transform().anchoredPosition = {(static_cast<float>(i) - (ROW.size() - 1) / 2.0f) * PITCH, 0};
        tile->raycastTarget = false;
        nodes.push_back(tile->GetGameObject().AddComponent<LSEffecNode>());
    }
    // Each passes the turn on to the tiles beside it: a line, so the turn never comes back.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (i > 0) nodes[i]->Neighbours.emplace_back(nodes[i - 1]);
        if (i + 1 < nodes.size()) nodes[i]->Neighbours.emplace_back(nodes[i + 1]);
    }
    auto* manager = root->AddComponent<LSEffectManager>();
    manager->Parent = engine::Ptr<GameObject>(root);
    manager->DominoSpeedRotation = TURN_SPEED;
    manager->StartNodes.push_back(StartNode{0.0f, engine::Ptr<LSEffecNode>(nodes[nodes.size() / 2])});
    return manager;
}

}  // namespace scenes::menu
