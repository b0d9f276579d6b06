#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <cstdint>
#include <memory>

namespace engine {

// Plays a clip at a volume and pitch, once or looping. It borrows a mixer channel only while it
// plays and gives it back when the clip ends (seen on the next frame), when it is stopped, and
// when its object is deactivated or destroyed, which stop it. Without an output device it plays
// nothing. Owned by its GameObject; main thread only.
class AudioSource : public Component {
public:
    // Plays the clip from its start when the source starts (its first frame).
    bool playOnStart = false;
    // Plays the clip again and again until stopped.
    bool loop = false;

    const std::shared_ptr<AudioClip>& Clip() const { return clip; }
    // Changes the clip; a clip that was playing stops.
    void SetClip(std::shared_ptr<AudioClip> value);
    float Volume() const { return volume; }
    // Sets the volume (clamped to 0..1); a playing sound changes at once.
    void SetVolume(float value);
    float Pitch() const { return pitch; }
    // Sets the speed factor (and so the pitch) of the next Play; 1 is as recorded.
    void SetPitch(float value);

    // Plays the clip from its start (restarting it when it plays); nothing without a clip, an
    // output device, or while the source is inactive.
    void Play();
    // Stops the sound and gives the channel back.
    void Stop();
    // Whether a sound of this source is playing (false once it ended, from the next frame on).
    bool IsPlaying() const;
    // The mixer channel borrowed, -1 when none.
    int Channel() const { return channel; }

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    void ApplyVolume() const;
    bool OwnsChannel() const;

    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    int channel = -1;
    // The output the channel belongs to: a reopened output hands its channels out afresh.
    std::uint64_t channelGeneration = 0;
};

}  // namespace engine
