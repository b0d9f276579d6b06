#pragma once

#include "engine/render/Color.h"
#include "engine/render/Graphic.h"
#include "engine/render/Sprite.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

namespace engine {

// A number of particles emitted together `time` seconds into a play.
struct ParticleBurst {
    double time = 0;
    int count = 0;
};

// One key of a colour over a particle's life: at the fraction `time` (0 born, 1 dead) of its
// life the particle's colour is multiplied by `color`; between keys the colour blends.
struct ColorKey {
    float time = 0;
    Color color = Color::White();
};

// Particles flung from the object's pivot in bursts, falling with gravity and changing colour
// over their life, in game time (they follow the time scale and pause with it). A play lasts
// `duration` (the emitting time); each particle lives `startLifetime` seconds. The same seed
// gives the same particles at every play. Drawn by the canvas renderer as one square sprite per
// particle, in the object's own space (canvas units, y up); the pointer never hits it. Owned by
// its GameObject; main thread only.
class ParticleSystem : public Graphic {
public:
    ParticleSystem();

    // Seconds of emitting in one play; with `looping` the bursts come again every duration.
    double duration = 1.0;
    bool looping = false;
    // Plays when the system starts (its first frame).
    bool playOnStart = false;
    // Seconds each particle lives.
    double startLifetime = 1.0;
    // Range of a particle's first speed, canvas units a second.
    glm::vec2 startSpeed{200.0f, 400.0f};
    // Range of a particle's side, canvas units.
    glm::vec2 startSize{10.0f, 20.0f};
    // Colour at birth (multiplied by the colour over life and the graphic's colour).
    Color startColor = Color::White();
    // Particles leave within `spread` degrees around `direction` (90 is up).
    float direction = 90.0f;
    float spread = 360.0f;
    // Particles are born within this distance of the pivot.
    float radius = 0.0f;
    // Acceleration, canvas units a second squared (negative y falls).
    glm::vec2 gravity{0.0f, 0.0f};
    std::vector<ParticleBurst> bursts;
    // Keys in time order; empty keeps the colour of birth.
    std::vector<ColorKey> colorOverLifetime;
    // Seed of the particles' random speeds, sizes and places.
    std::uint32_t seed = 1;
    // The picture of one particle (null: a soft round dot).
    SpriteHandle sprite;
    // Bursts beyond this many living particles are cut short.
    int maxParticles = 2000;

    // Starts a play from its beginning (the particles of an earlier play live on).
    void Play();
    // Ends emitting; living particles run out their lives.
    void Stop();
    // Removes every particle.
    void Clear();
    // Whether a play is emitting.
    bool IsPlaying() const { return playing; }
    // Emitting, or particles still living.
    bool IsAlive() const { return playing || !particles.empty(); }
    int ParticleCount() const { return static_cast<int>(particles.size()); }
    // Seconds into the current play.
    double PlaybackTime() const { return time; }
    // Moves the system on by `seconds` of game time (what a frame does).
    void Simulate(double seconds);

    // The colour multiplier at a fraction of a particle's life.
    Color ColorAt(float lifeFraction) const;

    void Draw(const DrawContext& context, const Rect& rect) const override;
    bool HitTest(glm::vec2, const Rect&) const override { return false; }

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDisabled() override;

private:
    struct Particle {
        glm::vec2 position;
        glm::vec2 velocity;
        float size;
        float age;
    };

    void Emit(int count, double atTime, double until);
    float Random01();
    void Advance(Particle& p, float seconds) const;

    std::vector<Particle> particles;
    std::vector<bool> burstDone;
    bool playing = false;
    bool firstStep = false;
    double time = 0;
    std::uint32_t randomState = 1;
};

}  // namespace engine
