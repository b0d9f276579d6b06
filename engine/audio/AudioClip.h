#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// A piece of sound: interleaved float samples (nominally -1 to 1) with a name, a channel count
// and a sample rate, read from a WAV file or made from samples. It keeps, per pitch, the same
// sound converted to the output's format for the mixer, rebuilt when the output is reopened or
// the samples change. Shared by the sources that play it; main thread only.
class AudioClip {
public:
    // A silent clip of `samples` samples per channel.
    AudioClip(std::string name, int samples, int channels, int frequency);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // A clip holding `interleaved` (samples of every channel in turn); a final partial frame is
    // dropped. Null when `channels` or `frequency` is not positive.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> interleaved, int channels,
                                                  int frequency);
    // Reads a WAV file (any format SDL reads); the clip is named after the file's stem. Null
    // with `error` set when the file cannot be read.
    static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& file, std::string* error = nullptr);

    const std::string& Name() const { return name; }
    int Channels() const { return channels; }
    int Frequency() const { return frequency; }
    // Samples per channel.
    int Samples() const { return static_cast<int>(data.size() / static_cast<std::size_t>(channels)); }
    // Seconds of sound.
    double Length() const { return static_cast<double>(Samples()) / frequency; }

    // Copies interleaved samples from sample frame `offsetSamples` into `out`; false (and
    // nothing copied) when the range leaves the clip.
    bool GetData(std::span<float> out, int offsetSamples) const;
    // Overwrites interleaved samples from frame `offsetSamples`; false when the range leaves
    // the clip.
    bool SetData(std::span<const float> values, int offsetSamples);
    // Every interleaved sample.
    const std::vector<float>& Data() const { return data; }

    // The clip in the open output's format, played `pitch` times faster, kept until the clip
    // changes, goes or meets another output (which halts the channels playing it); empty when
    // the output is closed or the clip is empty. For the audio sources.
    std::span<const std::uint8_t> MixerSamples(float pitch) const;

private:
    struct Converted;
    void DropConverted() const;

    std::string name;
    int channels;
    int frequency;
    std::vector<float> data;
    mutable std::vector<std::unique_ptr<Converted>> converted;
};

}  // namespace engine
