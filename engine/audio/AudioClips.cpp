/*
 * Looks sounds up by name, first among the clips already loaded and then as a WAV file in the
 * sounds folder; a loaded clip is kept and shared by later callers. Failures are not kept, so a
 * missing file is tried again at each request, though its warning is logged once. The folder, the
 * clips and the reported names share one process-wide state.
 */
#include "engine/audio/AudioClips.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

#include <map>
#include <set>
#include <string>
#include <system_error>

#include <unistd.h>

namespace engine {
namespace {

struct State {
    std::filesystem::path folder;
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips;
    std::set<std::string, std::less<>> reported;
};

State& GetState() {
    static State state;
    static bool registered = [] {
        // A reset forgets only which names were reported; the chosen folder and the loaded clips
        // stay.
        ProcessState::AddResetHook("engine.AudioClips", [] { state.reported.clear(); });
        return true;
    }();
    (void)registered;
    return state;
}

std::filesystem::path ProgramFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path(ec) : exe.parent_path();
}

// A name is a plain file stem: no folders, nothing that leaves the sounds folder.
bool IsClipName(std::string_view name) {
    // A NUL inside the name would cut the path short, since LoadWav passes it to SDL as a C
    // string.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

}  // namespace

std::filesystem::path AudioClips::Directory() {
    auto& state = GetState();
    if (!state.folder.empty()) return state.folder;
    std::error_code ec;
    auto beside = ProgramFolder() / "assets" / "sounds";
    if (std::filesystem::is_directory(beside, ec)) return beside;
#ifdef DOMINOES_SOUNDS_DIR
    return DOMINOES_SOUNDS_DIR;
#else
    return beside;
#endif
}

void AudioClips::SetDirectory(const std::filesystem::path& folder) {
    auto& state = GetState();
    state.folder = folder;
    // Callers that hold a clip from the old folder keep it alive through their own pointer.
    state.clips.clear();
    state.reported.clear();
}

std::shared_ptr<AudioClip> AudioClips::Get(std::string_view name) {
    auto& state = GetState();
    if (auto it = state.clips.find(name); it != state.clips.end()) return it->second;
    // Stays the reason when the name is refused; LoadWav replaces it when reading fails.
    std::string error = "not a sound name";
    std::shared_ptr<AudioClip> clip;
    if (IsClipName(name)) clip = AudioClip::LoadWav(Directory() / (std::string(name) + ".wav"), &error);
    if (clip) {
        state.clips.emplace(std::string(name), clip);
        return clip;
    }
    if (state.reported.insert(std::string(name)).second)
        Log::Warning(Format("Sound '{0}' can't be read ({1}); it plays silent", name, error));
    return nullptr;
}

}  // namespace engine
