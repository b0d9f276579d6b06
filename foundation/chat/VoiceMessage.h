#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ptr.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Common::Chat {

// Records one voice message from the default microphone and converts between samples and voice
// bytes: one channel of 32-bit little-endian floats, 16000 a second, no header. Used once per
// message; a recorder dropped while it records ends the capture, and only one capture runs at a
// time (a new one ends the one before, whose recorder then gets no bytes). Owns its capture's
// clip. Main thread only.
class VoiceMessage {
public:
    static constexpr int FREQUENCY = 16000;
    // Length of the capture's looping clip, and the most a received message plays.
    static constexpr int MAX_SECONDS = 20;
    static constexpr std::size_t MAX_VOICE_BYTES = static_cast<std::size_t>(MAX_SECONDS) * FREQUENCY * 4;
    // The name of a clip made from received voice bytes.
    static constexpr const char* RECORDED_CLIP_NAME = "recorded samples";

    // Keeps the source (at pitch 1) that receives the capture's clip; without a microphone one
    // warning, and the recorder stays inert.
    explicit VoiceMessage(engine::Ptr<engine::AudioSource> audioSource);
    ~VoiceMessage();
    VoiceMessage(const VoiceMessage&) = delete;
    VoiceMessage& operator=(const VoiceMessage&) = delete;

    // Starts capturing from the default microphone into a new looping 20-second clip, put on the
    // source (not played). A microphone that fails to open gives two warnings (with the reason)
    // and leaves the recorder inert.
    void StartRecording();
    // Ends this recorder's capture and gives what it captured as voice bytes; empty when inert
    // or not capturing.
    std::vector<std::uint8_t> StopRecording();
    // Ends a capture still running; nothing else to release.
    void Dispose();

    bool MicrophoneConnected() const { return microphoneConneted; }
    int MaxFreq() const { return maxFreq; }

    // 4 bytes per sample, little-endian, sample i at bytes 4i to 4i+3.
    static std::vector<std::uint8_t> ToByteArray(std::span<const float> samples);
    // One sample per 4 bytes, bit for bit; a final group of fewer than 4 bytes is ignored.
    static std::vector<float> ToFloatArray(std::span<const std::uint8_t> bytes);
    // A clip to play received voice bytes: one channel at 16000 Hz named "recorded samples",
    // at most 20 seconds (longer messages are cut, with a warning), a NaN sample silent and
    // every sample within -1..1.
    static std::shared_ptr<engine::AudioClip> ToPlayableClip(std::span<const std::uint8_t> voice);

private:
    bool Capturing() const;

    engine::Ptr<engine::AudioSource> audioSource;
    bool microphoneConneted = false;
    int maxFreq = 0;
    std::shared_ptr<engine::AudioClip> clip;
};

}  // namespace Common::Chat
