#pragma once

#include <SDL2/SDL_audio.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine {

// The sound output device and its numbered channels. Each channel plays one piece of sound
// already in the output's format, once or looping, at a volume of 0..MAX_VOLUME; SDL's audio
// thread adds the playing channels into every buffer the device asks for, one after another,
// each sum saturating at the sample format's limits. The sound bytes are the caller's: they must
// outlive their playing, so whoever frees them halts them first (HaltSamples). Owns the device,
// which closes with it. Created and called on the main thread; every call takes SDL's device
// lock, under which the audio thread mixes, so the two never see a channel half changed. What
// was made for one open output may keep a weak handle to it (weak_from_this) to halt its sounds
// while that output still runs.
class Mixer : public std::enable_shared_from_this<Mixer> {
public:
    static constexpr int MAX_VOLUME = SDL_MIX_MAXVOLUME;

    // Opens SDL's default output device for native 16-bit samples, asking for `frequency` Hz,
    // `channels` speakers and `bufferSamples` frames a buffer (the device may give another rate
    // or speaker count: see Frequency and Channels), with `channelCount` silent channels, and
    // starts it. Null when no device opens, with SDL_GetError saying why.
    static std::unique_ptr<Mixer> Open(int frequency, int channels, int bufferSamples, int channelCount);
    // Halts every channel and closes the device; the audio thread has stopped on return.
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // The output's sample rate, speaker count and SDL sample format, as obtained.
    int Frequency() const { return spec.freq; }
    int Channels() const { return spec.channels; }
    std::uint16_t Format() const { return spec.format; }
    // Bytes of one frame (a sample for every speaker).
    std::size_t FrameBytes() const;

    // Number of channels.
    int ChannelCount() const;
    // Grows to `count` channels (the new ones silent at full volume) or drops those past it,
    // halting them.
    void SetChannelCount(int count);

    // Plays `samples` (the output's format, whole frames) on `channel` from their start, in place
    // of what it played, until their end or, with `loop`, until halted. False, and nothing
    // played, for a channel out of range or samples that are empty or not whole frames.
    bool Play(int channel, std::span<const std::uint8_t> samples, bool loop);
    // Sets a channel's volume, clamped to 0..MAX_VOLUME; a playing sound changes from the next
    // buffer on.
    void SetVolume(int channel, int volume);
    // A channel's volume; 0 out of range.
    int Volume(int channel) const;
    // Whether a sound plays on `channel`: false once it has been mixed to its end.
    bool IsPlaying(int channel) const;
    // Stops `channel`'s sound; nothing out of range.
    void Halt(int channel);
    // Stops every channel.
    void HaltAll();
    // Stops every channel playing `samples` (matched by their first byte's address), after
    // which the audio thread no longer reads them.
    void HaltSamples(std::span<const std::uint8_t> samples);

private:
    struct Channel {
        const std::uint8_t* samples = nullptr;
        std::size_t length = 0;
        // Bytes of the sound already mixed.
        std::size_t position = 0;
        bool playing = false;
        bool loop = false;
        int volume = MAX_VOLUME;
    };
    class Lock;

    Mixer() = default;
    static void SDLCALL Fill(void* mixer, Uint8* stream, int length);
    void MixInto(Uint8* stream, std::size_t length);
    bool InRange(int channel) const { return channel >= 0 && static_cast<std::size_t>(channel) < channels.size(); }

    SDL_AudioDeviceID device = 0;
    SDL_AudioSpec spec{};
    // Read and written under the device lock only.
    std::vector<Channel> channels;
};

}  // namespace engine
