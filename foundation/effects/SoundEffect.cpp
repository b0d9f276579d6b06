/*
 * Plays an audio source and mutes it through its volume. OnCreated takes the settings reader and
 * the starting volume once, then a scheduler watch calls OnVolumeChanged when the setting changes,
 * until destruction cancels it.
 */
#include "foundation/effects/SoundEffect.h"

#include "engine/core/Engine.h"

namespace Common::Effects {

float SoundEffect::Duration() const {
    auto* source = audioSource.Get();
    return source && source->Clip() ? static_cast<float>(source->Clip()->Length()) : 0.0f;
}

void SoundEffect::Play() {
    if (auto* source = audioSource.Get()) source->Play();
}

void SoundEffect::Stop() {
    if (auto* source = audioSource.Get()) source->Stop();
}

void SoundEffect::OnCreated() {
    if (!useApplicationSettings) return;
    applicationSettings = SoundSettings::Current();
    // Taken before OnVolumeChanged first runs: a source already muted would give 0 as the volume
    // to restore.
    if (auto* source = audioSource.Get()) startVolume = source->Volume();
    if (auto* engine = engine::Engine::Current())
        disposable = engine->GetScheduler().ObserveChanges<bool>(applicationSettings,
                                                                 [this](const bool&) { OnVolumeChanged(); });
    OnVolumeChanged();
}

void SoundEffect::OnVolumeChanged() {
    if (auto* source = audioSource.Get()) source->SetVolume(startVolume * (applicationSettings() ? 1.0f : 0.0f));
}

void SoundEffect::OnDestroyed() { disposable.Cancel(); }

}  // namespace Common::Effects
