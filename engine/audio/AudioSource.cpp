/*
 * Plays a clip through a channel borrowed from AudioSystem: Play takes one, Stop gives it back,
 * and OnUpdate calls Stop once the mixer has finished with it. The channel number is paired with
 * the output's generation, so a number left from a closed output is forgotten instead of being
 * released into the new one.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

void AudioSource::SetClip(std::shared_ptr<AudioClip> value) {
    if (value == clip) return;
    Stop();
    clip = std::move(value);
}

void AudioSource::SetVolume(float value) {
    // std::clamp lets a NaN through, so a NaN is turned into silence first.
    volume = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioSource::SetPitch(float value) { pitch = value; }

void AudioSource::Play() {
    Stop();
    if (!clip || !IsActiveAndEnabled() || !AudioSystem::IsOpen()) return;
    auto samples = clip->MixerSamples(pitch);
    if (samples.empty()) return;
    channel = AudioSystem::AcquireChannel();
    if (channel < 0) return;
    channelGeneration = AudioSystem::Generation();
    // Set before the sound starts, so that its first samples already have this source's volume.
    ApplyVolume();
    if (!AudioSystem::Output()->Play(channel, samples, loop)) {
        AudioSystem::ReleaseChannel(channel);
        channel = -1;
    }
}

void AudioSource::Stop() {
    if (channel < 0) return;
    if (OwnsChannel()) AudioSystem::ReleaseChannel(channel);
    channel = -1;
}

bool AudioSource::OwnsChannel() const {
    return channel >= 0 && AudioSystem::IsOpen() && channelGeneration == AudioSystem::Generation();
}

bool AudioSource::IsPlaying() const { return OwnsChannel(); }

void AudioSource::ApplyVolume() const {
    if (!OwnsChannel()) return;
    AudioSystem::Output()->SetVolume(channel, static_cast<int>(std::lround(volume * Mixer::MAX_VOLUME)));
}

void AudioSource::OnStart() {
    if (playOnStart) Play();
}

void AudioSource::OnUpdate() {
    if (channel >= 0 && (!OwnsChannel() || !AudioSystem::Output()->IsPlaying(channel))) Stop();
}

void AudioSource::OnDisabled() { Stop(); }

void AudioSource::OnDestroyed() { Stop(); }

}  // namespace engine
