#include "engine/audio/AudioSystem.h"

#include "engine/audio/Microphone.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <cstdlib>
#include <string_view>
#include <vector>

namespace engine {
namespace {

struct State {
    bool subsystem = false;
    bool open = false;
    int frequency = 0;
    int channels = 0;
    std::uint16_t format = 0;
    std::uint64_t generation = 0;
    std::vector<bool> borrowed;
};

State& GetState() {
    static State state;
    static bool registered = [] {
        ProcessState::AddResetHook("engine.AudioSystem", [] { AudioSystem::Close(); });
        return true;
    }();
    (void)registered;
    return state;
}

// The driver a headless run uses: "disk" when asked for, else "dummy", so that a run without a
// window never reaches for a sound card.
void ChooseHeadlessDriver() {
    const char* asked = std::getenv("SDL_AUDIODRIVER");
    bool disk = asked && std::string_view(asked) == "disk";
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, disk ? "disk" : "dummy", SDL_HINT_OVERRIDE);
}

constexpr int INITIAL_CHANNELS = 16;

}  // namespace

bool AudioSystem::Open(const AudioOptions& options) {
    Close();
    auto& state = GetState();
    if (options.headless)
        ChooseHeadlessDriver();
    else
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        Log::Warning(Format("No audio device: sounds are silent ({0})", SDL_GetError()));
        return false;
    }
    state.subsystem = true;
    int changes = SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE;
    if (Mix_OpenAudioDevice(options.frequency, AUDIO_S16SYS, options.channels, options.bufferSamples, nullptr, changes) < 0) {
        Log::Warning(Format("No audio device: sounds are silent ({0})", Mix_GetError()));
        return false;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    state.open = true;
    state.frequency = frequency;
    state.channels = channels;
    state.format = format;
    ++state.generation;
    Mix_AllocateChannels(INITIAL_CHANNELS);
    state.borrowed.assign(INITIAL_CHANNELS, false);
    return true;
}

void AudioSystem::Close() {
    Microphone::End();
    auto& state = GetState();
    if (state.open) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
    }
    if (state.subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    std::uint64_t generation = state.generation;
    state = State{};
    state.generation = generation;
}

bool AudioSystem::IsOpen() { return GetState().open; }

bool AudioSystem::SubsystemStarted() { return GetState().subsystem; }

std::string AudioSystem::DriverName() {
    if (!GetState().subsystem) return "";
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "";
}

int AudioSystem::OutputFrequency() { return GetState().frequency; }
int AudioSystem::OutputChannels() { return GetState().channels; }
std::uint16_t AudioSystem::OutputFormat() { return GetState().format; }
std::uint64_t AudioSystem::Generation() { return GetState().generation; }

int AudioSystem::AcquireChannel() {
    auto& state = GetState();
    if (!state.open) return -1;
    for (std::size_t i = 0; i < state.borrowed.size(); ++i) {
        if (!state.borrowed[i]) {
            state.borrowed[i] = true;
            return static_cast<int>(i);
        }
    }
    int channel = static_cast<int>(state.borrowed.size());
    Mix_AllocateChannels(channel * 2);
    state.borrowed.resize(static_cast<std::size_t>(channel) * 2, false);
    state.borrowed[static_cast<std::size_t>(channel)] = true;
    return channel;
}

void AudioSystem::ReleaseChannel(int channel) {
    auto& state = GetState();
    if (!state.open || channel < 0 || channel >= static_cast<int>(state.borrowed.size())) return;
    Mix_HaltChannel(channel);
    state.borrowed[static_cast<std::size_t>(channel)] = false;
}

int AudioSystem::ChannelsInUse() {
    int n = 0;
    for (bool b : GetState().borrowed) n += b ? 1 : 0;
    return n;
}

}  // namespace engine
