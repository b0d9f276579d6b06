/*
 * Records from one input device at a time into a buffer that SDL's audio thread fills through a
 * callback. Start opens the device and returns a silent clip at once; the recorded samples reach
 * that clip when End closes the device and copies the buffer into it. GetPosition tells meanwhile
 * how far the buffer is written.
 */
#include "engine/audio/Microphone.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/ProcessState.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

// What the capture callback writes into. The audio thread holds SDL's device lock while it
// writes; the main thread takes that lock to read the position.
struct Capture {
    SDL_AudioDeviceID device = 0;
    std::vector<float> buffer;
    // Index of the next sample to write; it equals the buffer's size once a recording that doesn't
    // loop is full.
    std::size_t position = 0;
    bool loop = true;
    bool full = false;
    // The clip Start returned, held here so that End can fill it.
    std::shared_ptr<AudioClip> clip;
};

struct State {
    std::unique_ptr<Capture> capture;
    std::string lastError;
};

State& GetState() {
    static State state;
    static bool registered = [] {
        ProcessState::AddResetHook("engine.Microphone", [] {
            Microphone::End();
            state.lastError.clear();
        });
        return true;
    }();
    (void)registered;
    return state;
}

// Copies a delivery in pieces that stop at the buffer's end. With 48000 samples of room, position
// 47500 and 1024 arriving, 500 go to the end; a looping recording then writes the other 524 from
// index 0, while one that doesn't loop becomes full and drops them.
void SDLCALL OnCaptured(void* userdata, Uint8* stream, int length) {
    auto* capture = static_cast<Capture*>(userdata);
    std::size_t count = static_cast<std::size_t>(length) / sizeof(float);
    const auto* samples = reinterpret_cast<const Uint8*>(stream);
    std::size_t size = capture->buffer.size();
    std::size_t done = 0;
    // With an empty buffer each piece would be 0 long and a looping recording would never leave
    // this loop, hence the size check.
    while (done < count && size > 0 && !capture->full) {
        std::size_t n = std::min(count - done, size - capture->position);
        std::memcpy(capture->buffer.data() + capture->position, samples + done * sizeof(float), n * sizeof(float));
        done += n;
        capture->position += n;
        if (capture->position == size) {
            if (capture->loop)
                capture->position = 0;
            else
                capture->full = true;
        }
    }
}

}  // namespace

std::vector<std::string> Microphone::Devices() {
    std::vector<std::string> names;
    if (!AudioSystem::SubsystemStarted()) return names;
    // The 1 asks for capture devices. A negative count, SDL's sign that it can't list them, leaves
    // the list empty.
    int count = SDL_GetNumAudioDevices(1);
    for (int i = 0; i < count; ++i)
        if (const char* name = SDL_GetAudioDeviceName(i, 1)) names.emplace_back(name);
    return names;
}

std::shared_ptr<AudioClip> Microphone::Start(const std::string& deviceName, bool loop, int lengthSeconds, int frequency) {
    End();
    auto& state = GetState();
    if (!AudioSystem::SubsystemStarted()) {
        state.lastError = "the audio subsystem is not running";
        return nullptr;
    }
    if (lengthSeconds <= 0 || frequency <= 0) {
        state.lastError = "the clip needs a length and a rate";
        return nullptr;
    }
    auto capture = std::make_unique<Capture>();
    capture->loop = loop;
    // One channel, so seconds times rate: 10 seconds at 44100 make 441000 samples.
    capture->buffer.assign(static_cast<std::size_t>(lengthSeconds) * static_cast<std::size_t>(frequency), 0.0f);
    SDL_AudioSpec wanted{};
    wanted.freq = frequency;
    wanted.format = AUDIO_F32LSB;
    wanted.channels = 1;
    wanted.samples = 1024;
    wanted.callback = OnCaptured;
    // The raw pointer stays valid when the unique_ptr is moved into the state below, as the object
    // itself doesn't move.
    wanted.userdata = capture.get();
    SDL_AudioSpec obtained{};
    // The final 0 allows no change of format, so SDL converts to the mono floats and rate that the
    // callback and the buffer's size rely on.
    capture->device = SDL_OpenAudioDevice(deviceName.empty() ? nullptr : deviceName.c_str(), 1, &wanted, &obtained, 0);
    if (capture->device == 0) {
        state.lastError = SDL_GetError();
        return nullptr;
    }
    capture->clip = std::make_shared<AudioClip>("Microphone", static_cast<int>(capture->buffer.size()), 1, frequency);
    auto clip = capture->clip;
    state.capture = std::move(capture);
    // SDL opens devices paused; capture begins here, once the state owns everything the callback
    // uses.
    SDL_PauseAudioDevice(state.capture->device, 0);
    return clip;
}

// The device name is ignored, here and in GetPosition and End, as there is at most one recording.
bool Microphone::IsRecording(const std::string&) { return GetState().capture != nullptr; }

int Microphone::GetPosition(const std::string&) {
    auto& capture = GetState().capture;
    if (!capture) return 0;
    SDL_LockAudioDevice(capture->device);
    std::size_t position = capture->full ? capture->buffer.size() : capture->position;
    SDL_UnlockAudioDevice(capture->device);
    return static_cast<int>(position);
}

void Microphone::End(const std::string&) {
    auto& state = GetState();
    if (!state.capture) return;
    // Closing waits for the audio thread, so the buffer is ours afterwards.
    SDL_CloseAudioDevice(state.capture->device);
    // The clip was made as long as the buffer, so the copy fits. After a looping recording has
    // wrapped, the oldest sample lies at the last write position, not at index 0.
    state.capture->clip->SetData(state.capture->buffer, 0);
    state.capture.reset();
}

std::shared_ptr<AudioClip> Microphone::RecordingClip() {
    auto& capture = GetState().capture;
    return capture ? capture->clip : nullptr;
}

const std::string& Microphone::LastError() { return GetState().lastError; }

}  // namespace engine
