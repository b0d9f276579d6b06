#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

struct AudioClip::Converted {
    std::uint64_t generation = 0;
    float pitch = 1.0f;
    std::vector<Uint8> bytes;
    // The output the bytes were made for, which may be playing them.
    std::weak_ptr<Mixer> mixer;

    // Halts the channels playing the bytes, so that they may be freed: the audio thread must
    // never read freed ones. Needs nothing of the audio system, which may have gone first when
    // the process ends.
    void Halt() const {
        if (auto output = mixer.lock()) output->HaltSamples(bytes);
    }
};

namespace {

// What the mixer may be given: finite samples within full scale (SDL's float conversion is
// undefined for a NaN and wraps far beyond 1).
float Playable(float sample) {
    if (std::isnan(sample)) return 0.0f;
    return std::clamp(sample, -1.0f, 1.0f);
}

// Converts interleaved floats at `rate` to the output's format, rate and channels.
std::vector<Uint8> ConvertToOutput(const std::vector<float>& data, int channels, int rate) {
    std::vector<Uint8> out;
    int outRate = AudioSystem::OutputFrequency();
    int outChannels = AudioSystem::OutputChannels();
    std::uint16_t outFormat = AudioSystem::OutputFormat();
    SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(channels), rate, outFormat,
                                                 static_cast<Uint8>(outChannels), outRate);
    if (!stream) return out;
    std::vector<float> clean(data.size());
    std::transform(data.begin(), data.end(), clean.begin(), Playable);
    // SDL's resampler keeps the last few hundred frames back even when flushed: silence after
    // the sound pushes them out, and the result is cut to the sound's length.
    std::size_t frames = clean.size() / static_cast<std::size_t>(channels);
    clean.resize(clean.size() + static_cast<std::size_t>(4096 * channels), 0.0f);
    constexpr std::size_t piece = 16384;
    for (std::size_t at = 0; at < clean.size(); at += piece) {
        std::size_t n = std::min(piece, clean.size() - at);
        SDL_AudioStreamPut(stream, clean.data() + at, static_cast<int>(n * sizeof(float)));
    }
    SDL_AudioStreamFlush(stream);
    out.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)));
    int got = out.empty() ? 0 : SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size()));
    SDL_FreeAudioStream(stream);
    std::size_t frameBytes = static_cast<std::size_t>(SDL_AUDIO_BITSIZE(outFormat) / 8 * outChannels);
    auto outFrames = static_cast<std::size_t>(std::llround(static_cast<double>(frames) * outRate / rate));
    out.resize(std::min(static_cast<std::size_t>(std::max(got, 0)), outFrames * frameBytes));
    return out;
}

// Reads any sample format SDL can convert into interleaved floats.
bool ToFloats(const SDL_AudioSpec& spec, const Uint8* bytes, Uint32 length, std::vector<float>& out) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, spec.channels, spec.freq) < 0)
        return false;
    std::vector<Uint8> buffer(static_cast<std::size_t>(length) * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    std::copy(bytes, bytes + length, buffer.begin());
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) return false;
    std::size_t produced = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : length;
    out.resize(produced / sizeof(float));
    std::memcpy(out.data(), buffer.data(), out.size() * sizeof(float));
    return true;
}

}  // namespace

AudioClip::AudioClip(std::string name, int samples, int channels, int frequency)
    : name(std::move(name)), channels(std::max(channels, 1)), frequency(std::max(frequency, 1)),
      data(static_cast<std::size_t>(std::max(samples, 0)) * static_cast<std::size_t>(std::max(channels, 1)), 0.0f) {}

AudioClip::~AudioClip() { DropConverted(); }

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> interleaved, int channels,
                                                  int frequency) {
    if (channels <= 0 || frequency <= 0) return nullptr;
    auto clip = std::make_shared<AudioClip>(std::move(name), 0, channels, frequency);
    interleaved.resize(interleaved.size() - interleaved.size() % static_cast<std::size_t>(channels));
    clip->data = std::move(interleaved);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& file, std::string* error) {
    SDL_AudioSpec spec;
    Uint8* bytes = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.string().c_str(), &spec, &bytes, &length)) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    std::vector<float> samples;
    bool ok = ToFloats(spec, bytes, length, samples);
    SDL_FreeWAV(bytes);
    if (!ok) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    return FromSamples(file.stem().string(), std::move(samples), spec.channels, spec.freq);
}

bool AudioClip::GetData(std::span<float> out, int offsetSamples) const {
    if (offsetSamples < 0) return false;
    std::size_t start = static_cast<std::size_t>(offsetSamples) * static_cast<std::size_t>(channels);
    if (start + out.size() > data.size()) return false;
    std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(start), out.size(), out.begin());
    return true;
}

bool AudioClip::SetData(std::span<const float> values, int offsetSamples) {
    if (offsetSamples < 0) return false;
    std::size_t start = static_cast<std::size_t>(offsetSamples) * static_cast<std::size_t>(channels);
    if (start + values.size() > data.size()) return false;
    DropConverted();
    std::copy(values.begin(), values.end(), data.begin() + static_cast<std::ptrdiff_t>(start));
    return true;
}

std::span<const std::uint8_t> AudioClip::MixerSamples(float pitch) const {
    if (!AudioSystem::IsOpen() || data.empty() || !(pitch > 0.0f)) return {};
    std::uint64_t generation = AudioSystem::Generation();
    for (auto it = converted.begin(); it != converted.end();) {
        if ((*it)->generation != generation) {
            (*it)->Halt();
            it = converted.erase(it);
        } else if ((*it)->pitch == pitch) {
            return (*it)->bytes;
        } else {
            ++it;
        }
    }
    // Playing faster is playing the same samples as if they had been recorded at a lower rate.
    int rate = std::max(1, static_cast<int>(std::lround(frequency * static_cast<double>(pitch))));
    auto entry = std::make_unique<Converted>();
    entry->generation = generation;
    entry->pitch = pitch;
    entry->mixer = AudioSystem::Output()->weak_from_this();
    entry->bytes = ConvertToOutput(data, channels, rate);
    if (entry->bytes.empty()) return {};
    converted.push_back(std::move(entry));
    return converted.back()->bytes;
}

void AudioClip::DropConverted() const {
    for (auto& entry : converted) entry->Halt();
    converted.clear();
}

}  // namespace engine
