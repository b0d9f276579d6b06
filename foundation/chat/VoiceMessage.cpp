/*
 * Captures speech into a clip and turns it into raw voice bytes, and turns received bytes back
 * into a clip that can be played. Sending goes through StartRecording, StopRecording and
 * ToByteArray; receiving needs no recorder, only the static ToPlayableClip, which relies on
 * ToFloatArray. The two converters mirror each other, so a change to the byte layout must be made
 * in both. Ownership of the shared microphone is decided by comparing its current clip with this
 * object's own.
 */
#include "foundation/chat/VoiceMessage.h"

#include "engine/audio/Microphone.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace Common::Chat {

VoiceMessage::VoiceMessage(engine::Ptr<engine::AudioSource> source) : audioSource(std::move(source)) {
    // Uses the member, because the parameter has already been moved from.
    if (auto* s = audioSource.Get()) s->SetPitch(1.0f);
    if (engine::Microphone::Devices().empty()) {
        engine::Log::Warning("Microphone not connected!");
        return;
    }
    maxFreq = FREQUENCY;
    microphoneConneted = true;
}

VoiceMessage::~VoiceMessage() { Dispose(); }

// The null test matters: with no clip on either side, the comparison alone would report a capture.
bool VoiceMessage::Capturing() const { return clip && engine::Microphone::RecordingClip() == clip; }

void VoiceMessage::StartRecording() {
    if (!microphoneConneted) return;
    // Ends only this object's own earlier capture, since Dispose checks Capturing first.
    Dispose();
    clip = engine::Microphone::Start("", true, MAX_SECONDS, maxFreq);
    if (!clip) {
        engine::Log::Warning("Microphone not connected!");
        engine::Log::Warning(engine::Microphone::LastError());
        // Nothing sets this back to true, so after one failed start this object stays inert and a
        // new one is needed.
        microphoneConneted = false;
        maxFreq = 0;
        return;
    }
    if (auto* s = audioSource.Get()) s->SetClip(clip);
}

std::vector<std::uint8_t> VoiceMessage::StopRecording() {
    if (!microphoneConneted || !Capturing()) return {};
    // Read while the capture is still running, before End.
    int position = engine::Microphone::GetPosition();
    engine::Microphone::End();
    // The position counts frames and the data holds one float per channel, so position 8000 in a
    // mono clip gives 8000 samples and 32000 bytes. The minimum below keeps the span inside the
    // clip's data.
    std::size_t count = static_cast<std::size_t>(position) * static_cast<std::size_t>(clip->Channels());
    std::span<const float> samples(clip->Data().data(), std::min(count, clip->Data().size()));
    return ToByteArray(samples);
}

void VoiceMessage::Dispose() {
    if (Capturing()) engine::Microphone::End();
}

std::vector<std::uint8_t> VoiceMessage::ToByteArray(std::span<const float> samples) {
    std::vector<std::uint8_t> bytes(samples.size() * 4);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        auto bits = std::bit_cast<std::uint32_t>(samples[i]);
        // Shifting the value instead of copying memory gives the same order on any host: 1.0f is
        // 0x3F800000 and becomes 00 00 80 3F.
        for (int b = 0; b < 4; ++b) bytes[4 * i + static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(bits >> (8 * b));
    }
    return bytes;
}

std::vector<float> VoiceMessage::ToFloatArray(std::span<const std::uint8_t> bytes) {
    std::vector<float> samples(bytes.size() / 4);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        std::uint32_t bits = 0;
        // The cast comes before the shift so that a high byte of 0x80 or more never lands in the
        // sign bit of an int.
        for (int b = 0; b < 4; ++b) bits |= static_cast<std::uint32_t>(bytes[4 * i + static_cast<std::size_t>(b)]) << (8 * b);
        samples[i] = std::bit_cast<float>(bits);
    }
    return samples;
}

std::shared_ptr<engine::AudioClip> VoiceMessage::ToPlayableClip(std::span<const std::uint8_t> voice) {
    if (voice.size() > MAX_VOICE_BYTES) {
        engine::Log::Warning(engine::Format("A voice message of {0} bytes is cut to its first {1} seconds", voice.size(),
                                            MAX_SECONDS));
        voice = voice.first(MAX_VOICE_BYTES);
    }
    std::vector<float> samples = ToFloatArray(voice);
    // NaN needs its own test because std::clamp would return it unchanged; infinities do clamp to
    // -1 or 1.
    for (float& s : samples) s = std::isnan(s) ? 0.0f : std::clamp(s, -1.0f, 1.0f);
    return engine::AudioClip::FromSamples(RECORDED_CLIP_NAME, std::move(samples), 1, FREQUENCY);
}

}  // namespace Common::Chat
