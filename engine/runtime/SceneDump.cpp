/*
 * Builds the JSON text by appending to one string, from the engine's loaded scenes down through
 * their root objects. ToJson writes the outer frame and the scene list, AppendObject writes one
 * object and calls itself for the children, and the small Append helpers take care of quoting,
 * numbers and commas. Write puts the finished text in a temporary file and renames it into place,
 * so a reader of the final path doesn't meet a half-written dump.
 */
#include "engine/runtime/SceneDump.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <system_error>
#include <typeinfo>

namespace engine {
namespace {

void AppendString(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20)
                out += fmt::format("\\u{:04x}", static_cast<unsigned char>(c));
            else
                out += c;
        }
    }
    out += '"';
}

// JSON has no NaN or infinity, so those become null and the document stays parsable. Floats arrive
// widened to double and print with the digits of the double: 0.1f comes out as
// 0.10000000149011612.
void AppendNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    out += fmt::format("{}", value);
}

template <typename... V>
void AppendNumbers(std::string& out, V... values) {
    out += '[';
    // The fold below runs left to right and puts a comma before every value but the first: 0.5 and
    // 2.5 give [0.5,2.5].
    bool first = true;
    ((out += first ? "" : ",", first = false, AppendNumber(out, values)), ...);
    out += ']';
}

// The class name of a component as the code names it, without its namespaces.
std::string ComponentName(const Component& component) {
    const char* mangled = typeid(component).name();
    int status = 0;
    // The demangled name is allocated with malloc, hence std::free as the deleter. If demangling
    // fails, the raw type name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // The search for the last "::" starts at the first '<', so colons inside template arguments
    // don't count: a::B<c::D> gives B<c::D>. With no '<', find returns npos and the whole name is
    // searched.
    auto lastColon = name.rfind("::", name.find('<'));
    return lastColon == std::string::npos ? name : name.substr(lastColon + 2);
}

// Recurses once per level of the tree, so the call depth follows the depth of the hierarchy.
// Inactive objects are written too, with their flags telling them apart.
void AppendObject(std::string& out, const GameObject& o) {
    const RectTransform& t = o.Transform();
    out += "{\"name\":";
    AppendString(out, o.Name());
    out += ",\"tag\":";
    AppendString(out, o.Tag());
    out += o.ActiveSelf() ? ",\"active\":true" : ",\"active\":false";
    out += o.ActiveInHierarchy() ? ",\"visible\":true" : ",\"visible\":false";
    glm::vec2 local = t.LocalPosition();
    out += ",\"position\":";
    AppendNumbers(out, local.x, local.y, t.localZ);
    out += ",\"rotation\":";
    AppendNumber(out, t.localRotation);
    out += ",\"scale\":";
    AppendNumbers(out, t.localScale.x, t.localScale.y, t.localScale.z);
    glm::vec2 world = t.Position();
    out += ",\"world\":";
    AppendNumbers(out, world.x, world.y);
    Rect rect = t.GetRect();
    out += ",\"size\":";
    AppendNumbers(out, rect.Width(), rect.Height());
    out += ",\"corners\":[";
    auto corners = t.GetWorldCorners();
    for (std::size_t i = 0; i < corners.size(); ++i) {
        if (i) out += ',';
        AppendNumbers(out, corners[i].x, corners[i].y);
    }
    out += ']';
    if (const auto* text = o.GetComponent<Text>()) {
        out += ",\"text\":";
        AppendString(out, text->GetText());
    }
    if (const auto* image = o.GetComponent<Image>(); image && image->sprite) {
        out += ",\"sprite\":";
        AppendString(out, image->sprite->Name());
    }
    if (const auto* graphic = o.GetComponent<Graphic>()) {
        out += ",\"color\":";
        AppendNumbers(out, graphic->color.r, graphic->color.g, graphic->color.b, graphic->color.a);
    }
    out += ",\"components\":[";
    // Commas follow the number of names written, not the slot index, because null slots are
    // skipped: with an empty slot 0, testing i would put a comma before the first name.
    for (std::size_t i = 0, written = 0; i < o.ComponentCount(); ++i) {
        const Component* c = o.ComponentAt(i);
        if (!c) continue;
        if (written++) out += ',';
        AppendString(out, ComponentName(*c));
    }
    out += "],\"children\":[";
    for (std::size_t i = 0; i < o.ChildCount(); ++i) {
        if (i) out += ',';
        AppendObject(out, *o.Child(i));
    }
    out += "]}";
}

}  // namespace

std::string SceneDump::ToJson(Engine& engine) {
    std::string out = "{\"frame\":" + std::to_string(engine.frameCount) + ",\"screen\":";
    AppendNumbers(out, static_cast<double>(Screen::Width()), static_cast<double>(Screen::Height()));
    out += ",\"scenes\":[";
    bool firstScene = true;
    for (const Scene* scene : engine.Scenes().LoadedScenes()) {
        if (!scene) continue;
        if (!firstScene) out += ',';
        firstScene = false;
        out += "{\"name\":";
        AppendString(out, scene->Name());
        out += ",\"roots\":[";
        for (std::size_t r = 0; r < scene->RootCount(); ++r) {
            if (r) out += ',';
            AppendObject(out, *scene->RootAt(r));
        }
        out += "]}";
    }
    out += "]}";
    return out;
}

bool SceneDump::Write(Engine& engine, const std::filesystem::path& path) {
    std::string json = ToJson(engine);
    std::filesystem::path temporary = path;
    // Appends to the file name (dump.json becomes dump.json.tmp), which keeps both files in one
    // folder; a rename across file systems would fail.
    temporary += ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << json << '\n';
        // Flushing before the test brings out errors of buffered writes; a file that failed to
        // open ends here too. The enclosing block closes the stream before the rename.
        if (!file.flush()) {
            Log::Warning("Cannot write the scene dump to " + temporary.string());
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        Log::Warning("Cannot write the scene dump to " + path.string() + ": " + error.message());
        // Reuses the error code, so the warning with the rename's message has to come first.
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

}  // namespace engine
