/*
 * Keeps the registry's entries in one function-local vector, in registration order, and searches
 * it linearly by key. The templates in the header reach the entries through Items, Find and
 * RemoveKey.
 */
#include "foundation/container/ContainerManager.h"

#include "engine/core/ProcessState.h"

#include <algorithm>

namespace Container {

std::vector<ContainerManager::Entry>& ContainerManager::Items() {
    static std::vector<Entry> items = [] {
        // Registered once, on first use; the hook itself calls Items, so it must run only after
        // this initialiser has finished.
        engine::ProcessState::AddResetHook("ContainerManager", [] { Items().clear(); });
        return std::vector<Entry>{};
    }();
    return items;
}

// The result points into the vector, so adding or removing an entry can invalidate it.
std::shared_ptr<IContainerItem>* ContainerManager::Find(std::type_index key) {
    for (auto& [k, item] : Items())
        if (k == key) return &item;
    return nullptr;
}

void ContainerManager::RemoveKey(std::type_index key) {
    auto& items = Items();
    items.erase(std::remove_if(items.begin(), items.end(), [&](const Entry& e) { return e.first == key; }), items.end());
}

void ContainerManager::Clear() {
    // Iterating over a copy lets a Dispose add or remove entries without breaking the loop, and
    // keeps each object alive until its turn. Entries added meanwhile are dropped below without
    // being disposed.
    auto snapshot = Items();
    for (auto& [key, item] : snapshot)
        if (item) item->Dispose();
    Items().clear();
}

std::string ContainerManager::Describe(const IContainerItem* item) {
    return item ? engine::TypeName(typeid(*item)) : std::string("null");
}

}  // namespace Container
