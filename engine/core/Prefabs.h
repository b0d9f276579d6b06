#pragma once

#include "engine/core/Prefab.h"

#include <string_view>

namespace engine {

// The process's templates by name, the resources code loads by path ("Effects/Spark"). A name
// added again replaces the earlier template. Main thread only.
class Prefabs {
public:
    static void Add(Prefab prefab);
    // The template named `name`, or null.
    static const Prefab* Find(std::string_view name);
    // Forgets every template.
    static void Clear();
};

}  // namespace engine
