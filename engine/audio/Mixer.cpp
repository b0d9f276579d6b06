#include "engine/audio/Mixer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

namespace engine {

// SDL's device lock for one main-thread call: the audio thread holds it while it mixes.
class Mixer::Lock {
public:
    explicit Lock(SDL_AudioDeviceID device) : device(device) { SDL_LockAudioDevice(device); }
    ~Lock() { SDL_UnlockAudioDevice(device); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    SDL_AudioDeviceID device;
};

std::unique_ptr<Mixer> Mixer::Open(int frequency, int channels, int bufferSamples, int channelCount) {
    std::unique_ptr<Mixer> mixer(new Mixer());
    SDL_AudioSpec wanted{};
    wanted.freq = frequency;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = static_cast<Uint8>(std::clamp(channels, 1, 255));
    wanted.samples = static_cast<Uint16>(std::clamp(bufferSamples, 1, 65535));
    wanted.callback = &Mixer::Fill;
    wanted.userdata = mixer.get();
    // Any rate and speaker count will do: the clips are converted to what the device gives. The
    // sample format stays ours (SDL converts it if the device differs), so the mixing adds
    // 16-bit samples.
    int changes = SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE;
    mixer->device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &mixer->spec, changes);
    if (mixer->device == 0) return nullptr;
    // The device starts paused, so its thread does not mix until it is started.
    mixer->channels.assign(static_cast<std::size_t>(std::max(channelCount, 0)), Channel{});
    SDL_PauseAudioDevice(mixer->device, 0);
    return mixer;
}

Mixer::~Mixer() {
    // A device that never opened has nothing to close, and asking SDL would replace its reason.
    if (device == 0) return;
    HaltAll();
    // Closing waits for the audio thread to finish its buffer.
    SDL_CloseAudioDevice(device);
}

std::size_t Mixer::FrameBytes() const {
    return static_cast<std::size_t>(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
}

int Mixer::ChannelCount() const {
    Lock lock(device);
    return static_cast<int>(channels.size());
}

void Mixer::SetChannelCount(int count) {
    Lock lock(device);
    channels.resize(static_cast<std::size_t>(std::max(count, 0)), Channel{});
}

bool Mixer::Play(int channel, std::span<const std::uint8_t> samples, bool loop) {
    if (samples.empty() || samples.size() % FrameBytes() != 0) return false;
    Lock lock(device);
    if (!InRange(channel)) return false;
    auto& playing = channels[static_cast<std::size_t>(channel)];
    playing.samples = samples.data();
    playing.length = samples.size();
    playing.position = 0;
    playing.loop = loop;
    playing.playing = true;
    return true;
}

void Mixer::SetVolume(int channel, int volume) {
    Lock lock(device);
    if (InRange(channel)) channels[static_cast<std::size_t>(channel)].volume = std::clamp(volume, 0, MAX_VOLUME);
}

int Mixer::Volume(int channel) const {
    Lock lock(device);
    return InRange(channel) ? channels[static_cast<std::size_t>(channel)].volume : 0;
}

bool Mixer::IsPlaying(int channel) const {
    Lock lock(device);
    return InRange(channel) && channels[static_cast<std::size_t>(channel)].playing;
}

void Mixer::Halt(int channel) {
    Lock lock(device);
    if (InRange(channel)) channels[static_cast<std::size_t>(channel)].playing = false;
}

void Mixer::HaltAll() {
    Lock lock(device);
    for (auto& channel : channels) channel.playing = false;
}

void Mixer::HaltSamples(std::span<const std::uint8_t> samples) {
    Lock lock(device);
    for (auto& channel : channels) {
        if (channel.samples == samples.data()) {
            channel.playing = false;
            channel.samples = nullptr;
        }
    }
}

void SDLCALL Mixer::Fill(void* mixer, Uint8* stream, int length) {
    static_cast<Mixer*>(mixer)->MixInto(stream, static_cast<std::size_t>(std::max(length, 0)));
}

void Mixer::MixInto(Uint8* stream, std::size_t length) {
    std::memset(stream, spec.silence, length);
    // SDL's own mixing adds one channel at a time, scaled by its volume, each sum saturating:
    // loud overlaps clip at full scale rather than wrap round.
    for (auto& channel : channels) {
        std::size_t at = 0;
        while (channel.playing && at < length) {
            std::size_t n = std::min(channel.length - channel.position, length - at);
            SDL_MixAudioFormat(stream + at, channel.samples + channel.position, spec.format, static_cast<Uint32>(n),
                               channel.volume);
            channel.position += n;
            at += n;
            if (channel.position == channel.length) {
                channel.position = 0;
                channel.playing = channel.loop;
            }
        }
    }
}

}  // namespace engine
