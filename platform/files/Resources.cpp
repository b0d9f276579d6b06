/*
 * Finds the assets folder and reads text resources from it, by a name without extension or as a
 * whole tree. Names are checked part by part before they are joined to the folder. AssetsPath
 * prefers the folder set by SetAssetsPath, then an assets folder beside the program, then the
 * build's own path if one is defined. A FileError from a read is logged and does not reach the
 * caller.
 */
#include "platform/files/Resources.h"

#include "engine/core/Log.h"
#include "platform/files/Files.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

// The extensions a text resource may carry, in the order a name is looked up.
constexpr std::array<std::string_view, 10> TEXT_EXTENSIONS = {".txt", ".csv", ".json", ".xml", ".html",
                                                              ".htm", ".yaml", ".yml", ".bytes", ".fnt"};

struct State {
    std::mutex mutex;
    // Empty means none is set, and AssetsPath searches.
    std::filesystem::path folder;
};

State& GetState() {
    static State state;
    return state;
}

bool IsTextFile(const std::filesystem::path& file) {
    auto extension = file.extension().string();
    // Case counts: .TXT is not in the list.
    return std::find(TEXT_EXTENSIONS.begin(), TEXT_EXTENSIONS.end(), extension) != TEXT_EXTENSIONS.end();
}

std::filesystem::path ProgramFolder() {
    std::error_code ec;
    // On Linux this link names the running program, so the result does not depend on the working
    // folder.
    auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : program.parent_path();
}

}  // namespace

std::filesystem::path Resources::AssetsPath() {
    {
        std::lock_guard lock(GetState().mutex);
        if (!GetState().folder.empty()) return GetState().folder;
    }
    std::error_code ec;
    auto beside = ProgramFolder() / "assets";
    if (std::filesystem::is_directory(beside, ec)) return beside;
#ifdef DOMINOES_ASSETS_DIR
    return DOMINOES_ASSETS_DIR;
#else
    return beside;
#endif
}

void Resources::SetAssetsPath(const std::filesystem::path& folder) {
    std::lock_guard lock(GetState().mutex);
    GetState().folder = folder;
}

// Each part between slashes must be a plain file name, so levels/one passes, while /one,
// levels//one and levels/ fail on an empty part and levels/../one on its dots.
bool Resources::IsResourceName(std::string_view name) {
    if (name.empty()) return false;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = name.find('/', start);
        auto part = name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!Files::IsPlainFileName(part)) return false;
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
    if (!IsResourceName(name)) {
        engine::Log::Error(engine::Format("refused the resource name \"{0}\"", name));
        return std::nullopt;
    }
    auto base = AssetsPath() / std::string(name);
    for (auto extension : TEXT_EXTENSIONS) {
        // The extension is added, not replaced: cards tries cards.txt first and cards.json third,
        // and v1.2 becomes v1.2.txt.
        auto file = base;
        file += std::string(extension);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        try {
            return Files::ReadAllText(file);
        } catch (const FileError& e) {
            engine::Log::Warning(e.what());
            // A file that exists but cannot be read ends the search; later extensions are not
            // tried.
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::map<std::string, std::string> Resources::LoadAllText(std::string_view folder) {
    std::map<std::string, std::string> texts;
    if (!folder.empty() && !IsResourceName(folder)) {
        engine::Log::Error(engine::Format("refused the resource folder \"{0}\"", folder));
        return texts;
    }
    auto root = folder.empty() ? AssetsPath() : AssetsPath() / std::string(folder);
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) return texts;

    std::vector<std::filesystem::path> files;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec) && IsTextFile(it->path())) files.push_back(it->path());
    }
    // Directory order is not fixed; sorting makes the same file win when two share a stem, so
    // a/x.txt is taken before b/x.txt for x.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        auto name = file.stem().string();
        // A file that fails to read leaves no entry, so a later one with the same stem can still
        // fill it.
        if (texts.count(name) != 0) continue;
        try {
            texts.emplace(name, Files::ReadAllText(file));
        } catch (const FileError& e) {
            engine::Log::Warning(e.what());
        }
    }
    return texts;
}

}  // namespace platform
