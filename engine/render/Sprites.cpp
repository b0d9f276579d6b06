#include "engine/render/Sprites.h"

#include "engine/core/Log.h"
#include "engine/render/PixelCanvas.h"
#include "engine/core/ProcessState.h"

#include <map>
#include <set>

namespace engine {
namespace {

struct State {
    std::map<std::string, SpriteHandle, std::less<>> sprites;
    std::map<std::string, Sprites::Generator, std::less<>> generators;
    std::set<std::string, std::less<>> reportedMissing;
    SpriteHandle placeholder;
    SpriteHandle white;
};

State& GetState() {
    static State state;
    static bool registered = [] {
        // The cache itself is process content; only the "reported once" memory starts afresh.
        ProcessState::AddResetHook("engine.Sprites", [] { state.reportedMissing.clear(); });
        return true;
    }();
    (void)registered;
    return state;
}

}  // namespace

void Sprites::Add(SpriteHandle sprite) {
    if (!sprite) return;
    GetState().sprites[sprite->Name()] = std::move(sprite);
}

void Sprites::AddGenerator(const std::string& name, Generator generator) {
    auto& state = GetState();
    state.sprites.erase(name);
    state.generators[name] = std::move(generator);
}

SpriteHandle Sprites::Find(std::string_view name) {
    auto& state = GetState();
    if (auto it = state.sprites.find(name); it != state.sprites.end()) return it->second;
    auto gen = state.generators.find(name);
    if (gen == state.generators.end()) return nullptr;
    SpriteHandle made = gen->second ? gen->second() : nullptr;
    if (made) state.sprites[std::string(name)] = made;
    return made;
}

SpriteHandle Sprites::Get(std::string_view name) {
    if (auto found = Find(name)) return found;
    auto& state = GetState();
    if (state.reportedMissing.insert(std::string(name)).second)
        Log::Warning(Format("Sprite '{0}' is missing; a placeholder is shown", name));
    return Placeholder();
}

bool Sprites::Has(std::string_view name) {
    auto& state = GetState();
    return state.sprites.find(name) != state.sprites.end() || state.generators.find(name) != state.generators.end();
}

std::vector<std::string> Sprites::Names() {
    std::set<std::string> names;
    for (const auto& [name, _] : GetState().sprites) names.insert(name);
    for (const auto& [name, _] : GetState().generators) names.insert(name);
    return {names.begin(), names.end()};
}

SpriteHandle Sprites::Placeholder() {
    auto& state = GetState();
    if (!state.placeholder) {
        auto sprite = Sprite::Blank("Placeholder", 16, 16);
        PixelCanvas canvas(*sprite);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                canvas.Set(x, y, ((x / 4 + y / 4) % 2) ? Color::Bytes(255, 0, 255) : Color::Black());
        state.placeholder = sprite;
    }
    return state.placeholder;
}

SpriteHandle Sprites::White() {
    auto& state = GetState();
    if (!state.white) {
        auto sprite = Sprite::Blank("White", 4, 4);
        PixelCanvas(*sprite).Fill(Color::White());
        state.white = sprite;
    }
    return state.white;
}

void Sprites::Clear() {
    auto& state = GetState();
    state.sprites.clear();
    state.generators.clear();
    state.reportedMissing.clear();
}

}  // namespace engine
