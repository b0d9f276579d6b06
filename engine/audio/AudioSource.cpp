#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"

#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace engine {

void AudioSource::SetClip(std::shared_ptr<AudioClip> value) {
    if (value == clip) return;
    Stop();
    clip = std::move(value);
}

void AudioSource::SetVolume(float value) {
    volume = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioSource::SetPitch(float value) { pitch = value; }

void AudioSource::Play() {
    Stop();
    if (!clip || !IsActiveAndEnabled() || !AudioSystem::IsOpen()) return;
    Mix_Chunk* chunk = clip->MixerChunk(pitch);
    if (!chunk) return;
    channel = AudioSystem::AcquireChannel();
    if (channel < 0) return;
    channelGeneration = AudioSystem::Generation();
    ApplyVolume();
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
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
    Mix_Volume(channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
}

void AudioSource::OnStart() {
    if (playOnStart) Play();
}

void AudioSource::OnUpdate() {
    if (channel >= 0 && (!OwnsChannel() || !Mix_Playing(channel))) Stop();
}

void AudioSource::OnDisabled() { Stop(); }

void AudioSource::OnDestroyed() { Stop(); }

}  // namespace engine
