/*
 * Runs SDL's audio subsystem with one mixer on it, and lends the mixer's channels out by number.
 * Open begins with Close, which ends a recording, drops the mixer and quits the subsystem, in that
 * order. Each successful Open raises a generation number that outlives the output, by which
 * sources and clips tell whether what they hold belongs to the current one.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/Microphone.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {
namespace {

struct State {
    // Can be true while there is no mixer: recording needs only the subsystem.
    bool subsystem = false;
    // Shared so that the sounds made for it can hold weak handles to it.
    std::shared_ptr<Mixer> mixer;
    std::uint64_t generation = 0;
    // One flag per mixer channel, indexed by channel number; true while the channel is lent out.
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
    // Override priority puts the hint ahead of the environment variable, so a headless run asked
    // for "pulseaudio" still gets "dummy".
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, disk ? "disk" : "dummy", SDL_HINT_OVERRIDE);
}

constexpr int INITIAL_CHANNELS = 16;

}  // namespace

bool AudioSystem::Open(const AudioOptions& options) {
    Close();
    auto& state = GetState();
    // Hints outlast the subsystem, so an open with a window must drop the driver that an earlier
    // headless one forced.
    if (options.headless)
        ChooseHeadlessDriver();
    else
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        Log::Warning(Format("No audio device: sounds are silent ({0})", SDL_GetError()));
        return false;
    }
    // Noted before the mixer is tried, so that Close still quits the subsystem when only the mixer
    // failed to open.
    state.subsystem = true;
    state.mixer = Mixer::Open(options.frequency, options.channels, options.bufferSamples, INITIAL_CHANNELS);
    if (!state.mixer) {
        Log::Warning(Format("No audio device: sounds are silent ({0})", SDL_GetError()));
        return false;
    }
    ++state.generation;
    state.borrowed.assign(INITIAL_CHANNELS, false);
    return true;
}

void AudioSystem::Close() {
    Microphone::End();
    auto& state = GetState();
    // The mixer halts its channels and closes the device before the subsystem stops.
    state.mixer.reset();
    if (state.subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // Carried over the wipe: if it restarted at 0, the next output could repeat an old number, and
    // a source or clip would take stale channels or samples for current ones.
    std::uint64_t generation = state.generation;
    state = State{};
    state.generation = generation;
}

bool AudioSystem::IsOpen() { return GetState().mixer != nullptr; }

bool AudioSystem::SubsystemStarted() { return GetState().subsystem; }

std::string AudioSystem::DriverName() {
    if (!GetState().subsystem) return "";
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "";
}

int AudioSystem::OutputFrequency() {
    auto* mixer = Output();
    return mixer ? mixer->Frequency() : 0;
}

int AudioSystem::OutputChannels() {
    auto* mixer = Output();
    return mixer ? mixer->Channels() : 0;
}

std::uint16_t AudioSystem::OutputFormat() {
    auto* mixer = Output();
    return mixer ? mixer->Format() : 0;
}

std::uint64_t AudioSystem::Generation() { return GetState().generation; }

Mixer* AudioSystem::Output() { return GetState().mixer.get(); }

int AudioSystem::AcquireChannel() {
    auto& state = GetState();
    if (!state.mixer) return -1;
    for (std::size_t i = 0; i < state.borrowed.size(); ++i) {
        if (!state.borrowed[i]) {
            state.borrowed[i] = true;
            return static_cast<int>(i);
        }
    }
    // Every channel is taken, so the count doubles: with 16 lent out the mixer gets 32, this call
    // returns 16, and 17 to 31 are free for later calls.
    int channel = static_cast<int>(state.borrowed.size());
    state.mixer->SetChannelCount(channel * 2);
    state.borrowed.resize(static_cast<std::size_t>(channel) * 2, false);
    state.borrowed[static_cast<std::size_t>(channel)] = true;
    return channel;
}

void AudioSystem::ReleaseChannel(int channel) {
    auto& state = GetState();
    // Numbers outside the table are ignored, but one from an earlier output may fall inside it, so
    // callers compare generations first, as AudioSource::OwnsChannel does.
    if (!state.mixer || channel < 0 || channel >= static_cast<int>(state.borrowed.size())) return;
    state.mixer->Halt(channel);
    state.borrowed[static_cast<std::size_t>(channel)] = false;
}

int AudioSystem::ChannelsInUse() {
    int n = 0;
    for (bool b : GetState().borrowed) n += b ? 1 : 0;
    return n;
}

}  // namespace engine
