#pragma once

#include <filesystem>
#include <string>

namespace engine {

class Engine;

// The live scene tree as JSON, for tests and tools outside the process:
// {"frame", "screen": [w, h], "scenes": [{"name", "roots": [OBJECT...]}]}, each OBJECT
// {"name", "tag", "active" (its own flag), "visible" (active in the hierarchy), "position"
// [x, y, z] (local), "rotation" (local, degrees), "scale" [x, y, z] (local), "world" [x, y],
// "size" [w, h] (its rectangle), "corners" (world: lower-left, upper-left, upper-right,
// lower-right), "text", "sprite", "color" [r, g, b, a], "components" [type names], "children"
// [OBJECT...]}; "text", "sprite" and "color" only where a text, a picture or a graphic is.
// Scenes in drawing order: the active one, then the one kept across loads. Main thread only.
class SceneDump {
public:
    static std::string ToJson(Engine& engine);
    // Writes the JSON to `path` atomically (a file beside it, then renamed over it); false and a
    // warning when that fails.
    static bool Write(Engine& engine, const std::filesystem::path& path);
};

}  // namespace engine
