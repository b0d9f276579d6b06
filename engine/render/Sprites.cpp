/*
 * Keeps the process's sprites by name and makes them on demand. Find looks in memory, then needs a
 * registered generator, and for a cacheable name tries the picture on disk before running that
 * generator and saving its result. Get adds a placeholder and a single warning for names that
 * yield nothing. SetDiskCache picks the folder, with a subfolder for each build; until it is
 * called nothing is read from or written to disk. All of this shares one State without locks.
 */
#include "engine/render/Sprites.h"

#include "engine/core/Log.h"
#include "engine/render/PixelCanvas.h"
#include "engine/render/PngFile.h"
#include "engine/core/ProcessState.h"

#include <SDL2/SDL.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <set>

namespace engine {
namespace {

struct CachedFile {
    std::filesystem::path file;
    glm::vec4 border{0.0f};
};

// The maps compare with std::less<>, so a string_view can be looked up without building a string.
// An empty cacheFolder means no disk cache, and an unset cachedFiles means the folder has not been
// listed yet.
struct State {
    std::map<std::string, SpriteHandle, std::less<>> sprites;
    std::map<std::string, Sprites::Generator, std::less<>> generators;
    std::set<std::string, std::less<>> uncached;
    std::filesystem::path cacheFolder;
    std::optional<std::map<std::string, CachedFile, std::less<>>> cachedFiles;
    std::set<std::string, std::less<>> reportedMissing;
    SpriteHandle placeholder;
    SpriteHandle white;
};

State& GetState() {
    static State state;
    // A static initialiser, so the hook is added once, on first use of the state.
    static bool registered = [] {
        // The cache itself is process content; only the "reported once" memory starts afresh.
        ProcessState::AddResetHook("engine.Sprites", [] { state.reportedMissing.clear(); });
        return true;
    }();
    (void)registered;
    return state;
}

// The name becomes part of a file name, so separators, dots and '@' are refused; such sprites are
// still made, only never stored on disk.
bool CacheableName(std::string_view name) {
    if (name.empty() || name.size() > 100) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
    return true;
}

// The build of the running program, so that a new build's drawing never meets an old picture.
std::string BuildStamp() {
    std::error_code ec;
    auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "unknown";
    auto size = std::filesystem::file_size(program, ec);
    auto time = std::filesystem::last_write_time(program, ec).time_since_epoch().count();
    return std::to_string(size) + "-" + std::to_string(time);
}

// Cached pictures are "<name>@<left>_<bottom>_<right>_<top>.png" (the border in the name).
const std::map<std::string, CachedFile, std::less<>>& CachedFiles(State& state) {
    if (state.cachedFiles) return *state.cachedFiles;
    // Set before listing, so a folder that is missing or unreadable counts as an empty index and
    // is not listed again on each lookup.
    state.cachedFiles.emplace();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(state.cacheFolder, ec)) {
        std::string stem = entry.path().stem().string();
        // The last '@' splits name from border: "button@4_4_2_2" gives "button" and (4, 4, 2, 2).
        // Files still ending in ".part" fail the extension test below.
        auto at = stem.rfind('@');
        if (entry.path().extension() != ".png" || at == std::string::npos) continue;
        glm::vec4 b{0.0f};
        if (std::sscanf(stem.c_str() + at + 1, "%f_%f_%f_%f", &b.x, &b.y, &b.z, &b.w) != 4) continue;
        (*state.cachedFiles)[stem.substr(0, at)] = {entry.path(), b};
    }
    return *state.cachedFiles;
}

// Reads only the file's header for the size; the pixels wait for the sprite's first use. Null
// sends Find on to the generator. If the pixels later fail to load, the sprite turns into a
// transparent picture of this size.
SpriteHandle LoadCached(State& state, const std::string& name) {
    const auto& files = CachedFiles(state);
    auto it = files.find(name);
    if (it == files.end()) return nullptr;
    glm::ivec2 size = Sprites::PngSize(it->second.file);
    if (size.x <= 0 || size.y <= 0) return nullptr;
    // Copied for the loader, which may run long after the index holding this entry was reset.
    std::filesystem::path file = it->second.file;
    return std::make_shared<Sprite>(name, size.x, size.y, it->second.border, [file]() -> SDL_Surface* {
        SDL_Surface* surface = PngFile::Read(file);
        if (!surface) Log::Warning(Format("Couldn't read the cached sprite '{0}': {1}", file.string(), SDL_GetError()));
        return surface;
    });
}

// A failure here costs only the stored copy: Find already holds the sprite in memory.
void SaveCached(State& state, const std::string& name, const SpriteHandle& sprite) {
    glm::vec4 b = sprite->Border();
    std::filesystem::path file =
        state.cacheFolder / Format("{0}@{1}_{2}_{3}_{4}.png", name, b.x, b.y, b.z, b.w);
    std::filesystem::path part = file;
    part += ".part";
    std::error_code ec;
    std::filesystem::create_directories(state.cacheFolder, ec);
    // Written aside and renamed, so another instance never reads half a file.
    if (!PngFile::Write(sprite->Surface(), part, PngEncoding::QuickToRead)) return;
    std::filesystem::rename(part, file, ec);
    // An index not yet listed is left alone, as listing it later will find the new file.
    if (ec) std::filesystem::remove(part, ec);
    else if (state.cachedFiles) (*state.cachedFiles)[name] = {file, b};
}

}  // namespace

// Call with an empty path to turn the disk cache off. The folder must belong to this cache alone,
// since every other directory in it is deleted.
void Sprites::SetDiskCache(const std::filesystem::path& folder) {
    auto& state = GetState();
    // The index describes the former folder, so it must go with it.
    state.cachedFiles.reset();
    state.cacheFolder.clear();
    if (folder.empty()) return;
    state.cacheFolder = folder / BuildStamp();
    // Pictures of other builds are never read again.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_directory(ec) && entry.path() != state.cacheFolder) std::filesystem::remove_all(entry.path(), ec);
}

// Takes the size from the first 24 bytes without decoding the picture; {0, 0} when the file can't
// be opened, is shorter or doesn't start as a PNG.
glm::ivec2 Sprites::PngSize(const std::filesystem::path& file) {
    std::FILE* in = std::fopen(file.string().c_str(), "rb");
    if (!in) return {0, 0};
    unsigned char header[24] = {};
    std::size_t got = std::fread(header, 1, sizeof header, in);
    std::fclose(in);
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (got != sizeof header || std::memcmp(header, signature, 8) != 0 || std::memcmp(header + 12, "IHDR", 4) != 0)
        return {0, 0};
    // Big-endian: bytes 0, 0, 1, 44 give 300. A top byte of 128 or more comes out negative, which
    // LoadCached rejects.
    auto word = [&](int at) {
        return static_cast<int>((header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3]);
    };
    return {word(16), word(20)};
}

void Sprites::Add(SpriteHandle sprite) {
    if (!sprite) return;
    // std::move is only a cast here; the handle is emptied by the assignment itself, after Name()
    // has given the key.
    GetState().sprites[sprite->Name()] = std::move(sprite);
}

// Drops the sprite already made, so the next Find makes it anew, while handles held elsewhere keep
// the old picture. Pass `cached` as false when the drawing can differ between runs of one build,
// because Find prefers a stored file to the generator.
void Sprites::AddGenerator(const std::string& name, Generator generator, bool cached) {
    auto& state = GetState();
    state.sprites.erase(name);
    state.generators[name] = std::move(generator);
    if (cached) state.uncached.erase(name);
    else state.uncached.insert(name);
}

SpriteHandle Sprites::Find(std::string_view name) {
    auto& state = GetState();
    if (auto it = state.sprites.find(name); it != state.sprites.end()) return it->second;
    auto gen = state.generators.find(name);
    // The disk is not consulted for a name without a generator.
    if (gen == state.generators.end()) return nullptr;
    std::string key(name);
    bool cached = !state.cacheFolder.empty() && !state.uncached.contains(name) && CacheableName(name);
    if (cached)
        if (SpriteHandle file = LoadCached(state, key)) {
            state.sprites[key] = file;
            return file;
        }
    // A null result is not remembered, so the next Find runs the generator again.
    SpriteHandle made = gen->second ? gen->second() : nullptr;
    if (made) {
        state.sprites[key] = made;
        if (cached) SaveCached(state, key, made);
    }
    return made;
}

SpriteHandle Sprites::Get(std::string_view name) {
    if (auto found = Find(name)) return found;
    auto& state = GetState();
    // insert reports true only for a new name, so the warning comes once until Clear or the reset
    // hook empties the set.
    if (state.reportedMissing.insert(std::string(name)).second)
        Log::Warning(Format("Sprite '{0}' is missing; a placeholder is shown", name));
    return Placeholder();
}

// Runs no generator, so true does not promise that Find will return a sprite.
bool Sprites::Has(std::string_view name) {
    auto& state = GetState();
    return state.sprites.find(name) != state.sprites.end() || state.generators.find(name) != state.generators.end();
}

std::vector<std::string> Sprites::Names() {
    // The set merges names found in both maps and returns them sorted.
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
        // Squares of 4 pixels: (5, 2) gives 1 + 0, odd, so magenta; (5, 5) gives 1 + 1, even, so
        // black.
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

// Leaves the disk cache settings, the placeholder and the white sprite in place; sprites still
// held by a handle live on.
void Sprites::Clear() {
    auto& state = GetState();
    state.sprites.clear();
    state.generators.clear();
    state.uncached.clear();
    state.reportedMissing.clear();
}

}  // namespace engine
