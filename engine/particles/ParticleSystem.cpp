/*
 * Simulates burst particles and draws them as coloured quads. Each update goes through Simulate,
 * which first ages the living particles, then walks the play's clock over the elapsed time and
 * calls Emit for the bursts it passes. Play resets the clock, the random state and the per-burst
 * flags, while the particles themselves are left alone. Draw only reads the state, deriving colour
 * from each particle's age.
 */
#include "engine/particles/ParticleSystem.h"

#include "engine/core/Time.h"
#include "engine/render/DrawContext.h"
#include "engine/render/PixelCanvas.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A white dot whose alpha falls off towards its edge, the look of a spark.
SpriteHandle Dot() {
    // Built on first use and shared by the systems that have no sprite of their own.
    static SpriteHandle dot = [] {
        constexpr int size = 32;
        auto sprite = Sprite::Blank("ParticleDot", size, size);
        PixelCanvas canvas(*sprite);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Distance from the pixel's centre to the middle of the picture, 0 in the middle
                // and 1 at the edge; the corners go beyond 1 and are clamped to clear.
                float d = std::hypot(x + 0.5f - size / 2.0f, y + 0.5f - size / 2.0f) / (size / 2.0f);
                float a = std::clamp(1.0f - d, 0.0f, 1.0f);
                // The factor 1.6 gives a solid core: alpha stays 1 up to d = 0.375, then falls to
                // 0 at the edge.
                canvas.Set(x, y, Color(1, 1, 1, std::min(1.0f, a * 1.6f)));
            }
        return SpriteHandle(std::move(sprite));
    }();
    return dot;
}

}  // namespace

ParticleSystem::ParticleSystem() { raycastTarget = false; }

void ParticleSystem::Play() {
    playing = true;
    firstStep = true;
    time = 0;
    // The shifts and xors in Random01 would turn a zero state into zero for ever, so seed 0 plays
    // as seed 1.
    randomState = seed == 0 ? 1u : seed;
    burstDone.assign(bursts.size(), false);
}

void ParticleSystem::Stop() { playing = false; }

void ParticleSystem::Clear() { particles.clear(); }

float ParticleSystem::Random01() {
    randomState ^= randomState << 13;
    randomState ^= randomState >> 17;
    randomState ^= randomState << 5;
    // The top 24 bits divided by 2^24 fit a float exactly and give a value from 0 up to, but not
    // including, 1.
    return static_cast<float>(randomState >> 8) / 16777216.0f;
}

void ParticleSystem::Advance(Particle& p, float seconds) const {
    p.velocity += gravity * seconds;
    p.position += p.velocity * seconds;
    p.age += seconds;
}

void ParticleSystem::Emit(int count, double atTime, double until) {
    // At the limit this is zero or negative and the loop does not run.
    count = std::min(count, maxParticles - static_cast<int>(particles.size()));
    for (int i = 0; i < count; ++i) {
        // Direction 90 with spread 60 gives angles from 60 up to 120 degrees. The order of the
        // Random01 calls in this loop decides what a seed looks like, so reordering them changes
        // existing effects.
        float angle = (direction + (Random01() - 0.5f) * spread) * 3.14159265f / 180.0f;
        float speed = startSpeed.x + (startSpeed.y - startSpeed.x) * Random01();
        float bornAngle = Random01() * 6.2831853f;
        // The square root spreads births evenly over the disc: a quarter of them fall within half
        // the radius, which holds a quarter of the area.
        float bornDistance = radius * std::sqrt(Random01());
        Particle p;
        p.position = {std::cos(bornAngle) * bornDistance, std::sin(bornAngle) * bornDistance};
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.size = startSize.x + (startSize.y - startSize.x) * Random01();
        p.age = 0;
        // Born at the burst's moment, not at the frame's end: the same play at any frame rate.
        Advance(p, static_cast<float>(until - atTime));
        if (p.age < startLifetime) particles.push_back(p);
    }
}

void ParticleSystem::Simulate(double seconds) {
    if (seconds < 0) seconds = 0;
    float dt = static_cast<float>(seconds);
    // Moved before any burst is emitted, since Emit already advances its new particles to the end
    // of this step.
    for (auto& p : particles) Advance(p, dt);
    std::erase_if(particles, [&](const Particle& p) { return p.age >= startLifetime; });
    if (!playing) return;
    double from = time;
    double to = time + seconds;
    while (playing) {
        double end = std::min(to, duration);
        for (std::size_t i = 0; i < bursts.size(); ++i) {
            double at = bursts[i].time;
            // A step includes its end but not its start, so a burst on the border between two
            // steps fires once. The first step of a play or loop also includes its start, or a
            // burst at time 0 would never fire.
            bool due = firstStep ? at >= from && at <= end : at > from && at <= end;
            if (!burstDone[i] && due) {
                burstDone[i] = true;
                // `to` is not cut at the duration, so a burst just before the end of a loop still
                // gets its full age.
                Emit(bursts[i].count, at, to);
            }
        }
        firstStep = false;
        if (to < duration) {
            time = to;
            break;
        }
        // A zero duration ends the play even when looping; subtracting it below would never bring
        // `to` down.
        if (!looping || duration <= 0) {
            time = duration;
            playing = false;
            break;
        }
        // Into the next loop: the bursts come again.
        to -= duration;
        from = 0;
        firstStep = true;
        burstDone.assign(bursts.size(), false);
    }
}

Color ParticleSystem::ColorAt(float t) const {
    if (colorOverLifetime.empty()) return Color::White();
    if (t <= colorOverLifetime.front().time) return colorOverLifetime.front().color;
    // The first key at or after t closes the segment: between keys at 0.2 and 0.6, t = 0.3 blends
    // a quarter of the way.
    for (std::size_t i = 1; i < colorOverLifetime.size(); ++i) {
        const auto& a = colorOverLifetime[i - 1];
        const auto& b = colorOverLifetime[i];
        if (t <= b.time) {
            float span = b.time - a.time;
            return Color::Lerp(a.color, b.color, span > 0 ? (t - a.time) / span : 1.0f);
        }
    }
    return colorOverLifetime.back().color;
}

void ParticleSystem::Draw(const DrawContext& context, const Rect&) const {
    if (particles.empty()) return;
    const SpriteHandle& picture = sprite ? sprite : Dot();
    Color tint = startColor * DrawColor();
    float life = static_cast<float>(startLifetime);
    for (const auto& p : particles) {
        Color c = tint * ColorAt(life > 0 ? p.age / life : 1.0f);
        if (c.a <= 0.0f) continue;
        glm::vec2 half{p.size * 0.5f, p.size * 0.5f};
        context.Quad(picture, p.position - half, p.position + half, c);
    }
}

void ParticleSystem::OnStart() {
    if (playOnStart) Play();
}

void ParticleSystem::OnUpdate() { Simulate(Time::DeltaTime()); }

void ParticleSystem::OnDisabled() {
    // A pooled effect put away shows nothing when it is taken out again.
    Stop();
    Clear();
}

}  // namespace engine
