#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Ptr.h"
#include "engine/core/Subscription.h"
#include "foundation/effects/Effect.h"
#include "foundation/effects/SoundSettings.h"

namespace Common::Effects {

// A sound played with its composite. With `useApplicationSettings` it follows the player's
// "sounds on" setting, checked once a frame: off silences it, on gives back the volume the
// template set. Owns that watch. Owned by its GameObject; main thread only.
class SoundEffect : public Effect {
public:
    // The source that plays, set on the template.
    engine::Ptr<engine::AudioSource> audioSource;
    bool useApplicationSettings = true;

    using Effect::Play;
    // The clip's length (0 without a clip).
    float Duration() const override;
    void Play() override;
    void Stop() override;

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void OnVolumeChanged();

    float startVolume = 1.0f;
    engine::Subscription disposable;
    SoundSettings::Reader applicationSettings;
};

}  // namespace Common::Effects
