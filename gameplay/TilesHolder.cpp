/*
 * Keeps one process-wide map from a tile's text to a handle on its view, which the other methods
 * reach through tiles(). The map is built on first use and emptied by a process reset hook. Lookup
 * accepts a key either way round, while storing and renaming use the key exactly as given.
 */
#include "gameplay/TilesHolder.h"

#include "engine/core/ProcessState.h"
#include "ui/table/TileView.h"

namespace Tessary::Gameplay {

std::map<std::string, engine::Ptr<UI::TileView>>& TilesHolder::tiles() {
    static std::map<std::string, engine::Ptr<UI::TileView>> registry = [] {
        // The initialiser runs once, so the hook is added once. Its body calls tiles() only at
        // reset, when the map already exists.
        engine::ProcessState::AddResetHook("TilesHolder.tiles", [] { tiles().clear(); });
        return std::map<std::string, engine::Ptr<UI::TileView>>();
    }();
    return registry;
}

void TilesHolder::AddTile(const std::string& key, UI::TileView* tileView) {
    tiles()[key] = engine::Ptr<UI::TileView>(tileView);
}

void TilesHolder::RemoveTileView(const UI::TileView* tileView) {
    auto& registry = tiles();
    for (auto it = registry.begin(); it != registry.end(); ++it)
        if (it->second.Raw() == tileView) {
            registry.erase(it);
            return;
        }
}

void TilesHolder::ChangeTile(const std::string& key, const std::string& newKey) {
    auto& registry = tiles();
    auto it = registry.find(key);
    if (it == registry.end()) return;
    // The handle is copied first because erase invalidates `it`. A view already under newKey is
    // replaced.
    engine::Ptr<UI::TileView> view = it->second;
    registry.erase(it);
    registry[newKey] = view;
}

UI::TileView* TilesHolder::GetTileView(const std::string& key) {
    auto& registry = tiles();
    if (auto it = registry.find(key); it != registry.end()) return it->second.Get();
    // The same tile the other way round: "6|4" is found as "4|6".
    auto bar = key.find('|');
    if (bar == std::string::npos) return nullptr;
    std::string crossed = key.substr(bar + 1) + "|" + key.substr(0, bar);
    if (auto it = registry.find(crossed); it != registry.end()) return it->second.Get();
    return nullptr;
}

}  // namespace Tessary::Gameplay
