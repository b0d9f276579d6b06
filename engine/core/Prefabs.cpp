/*
 * Keeps templates in one map, built on first use.
 */
#include "engine/core/Prefabs.h"

#include <map>
#include <string>

namespace engine {
namespace {

// The transparent comparator lets Find search by string_view without building a string.
std::map<std::string, Prefab, std::less<>>& Templates() {
    static std::map<std::string, Prefab, std::less<>> templates;
    return templates;
}

}  // namespace

void Prefabs::Add(Prefab prefab) {
    // The key is a copy, since the stored prefab keeps its own name.
    std::string name = prefab.name;
    Templates().insert_or_assign(std::move(name), std::move(prefab));
}

const Prefab* Prefabs::Find(std::string_view name) {
    auto it = Templates().find(name);
    return it == Templates().end() ? nullptr : &it->second;
}

void Prefabs::Clear() { Templates().clear(); }

}  // namespace engine
