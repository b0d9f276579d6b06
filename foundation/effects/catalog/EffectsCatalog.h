#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "foundation/effects/EffectData.h"
#include "foundation/effects/catalog/EffectRecords.h"

#include <string>
#include <string_view>
#include <vector>

namespace Common::Effects::Catalog {

// The game's effects as the effects file describes them: one composite template per entry,
// with a sound child (an audio source and its sound effect) and, when the entry has one, a
// burst child (a particle system and its effect). Main thread only.
class EffectsCatalog {
public:
    // The built-in resource (assets/Effects.json).
    static constexpr std::string_view RESOURCE = "Effects";

    // The entries of the built-in resource; none (and a warning) when it is missing or unreadable.
    static std::vector<EffectData> Load();
    // The entries of an effects text; none (and a warning) when it cannot be read.
    static std::vector<EffectData> Read(const std::string& json);
    // The template of one entry.
    static engine::Prefab Template(const EffectEntryRecord& entry);
    // A new object named "EffectsSystem" under `parent` (a scene root without one), pivot at the
    // middle of its parent (the screen's middle for a root), whose effects system holds the
    // built-in entries.
    static engine::GameObject* CreateSystem(engine::GameObject* parent = nullptr);
};

}  // namespace Common::Effects::Catalog
