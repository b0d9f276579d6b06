/*
 * Builds tweens as lists of channels, each pairing a property key with a reader, a writer and an
 * end value, and starts them. A call picks its channels and hands them to a ChannelTween or
 * ShakeTween; Start sets it driving and wraps it in the returned handle. Begin reads the starting
 * values and claims the properties, then Apply turns eased progress into values and writes those
 * still held. Channels keep raw pointers into their target, so they rely on SetTarget to tie the
 * tween's life to it.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Graphic.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

// The way from `from` to `to` in degrees, the shorter way round (-180 to 180).
float ShorterArc(float from, float to) {
    // fmod brings the difference within one turn and keeps its sign, so a single correction below
    // is enough. From 350 to 10 the difference is -340, which becomes 20; exactly 180 or -180
    // stays as it is.
    float delta = std::fmod(to - from, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    return delta;
}

// One number a tween writes: how to read and write it, and where it goes.
struct Channel {
    // Key for Claim and Holds: channels with the same key on one target share a claim, whichever
    // writer they use.
    TweenProperty property;
    std::function<float()> read;
    std::function<void(float)> write;
    // Absolute value asked for; for an angle, ChannelTween::Begin replaces it with the start plus
    // the shorter arc.
    float end = 0;
    bool angle = false;
    // Filled in by Begin, so a tween leaves from the value its target has by then.
    float start = 0;
};

// A tween that moves a few numbers of one target from their start to their end.
class ChannelTween final : public TweenCore {
public:
    ChannelTween(const Object* target, double seconds, std::vector<Channel> channels)
        : claimTarget(target), channels(std::move(channels)) {
        SetTarget(target);
        // A negative length counts as 0.
        duration = std::max(0.0, seconds);
    }

protected:
    void Begin() override {
        for (auto& c : channels) {
            c.start = c.read();
            // Moves the end to an equivalent angle that may lie outside one turn: start 350 and
            // end 10 give 370, so the plain interpolation in Apply passes through 360 instead of
            // turning back through 180.
            if (c.angle) c.end = c.start + ShorterArc(c.start, c.end);
            // Claimed here rather than in the constructor, so a tween still waiting to begin takes
            // no property from another.
            Claim(claimTarget, c.property);
        }
    }
    void Apply(float eased) override {
        // A channel whose property is no longer held is skipped while the tween's others carry on.
        // Progress is not clamped: 1.1 on the way from 0 to 10 writes 11.
        for (auto& c : channels)
            if (Holds(claimTarget, c.property)) c.write(c.start + (c.end - c.start) * eased);
    }

private:
    // Serves only as the key for claims and is not dereferenced here.
    const void* claimTarget;
    std::vector<Channel> channels;
};

// A tween that wanders a few numbers of one target around their start and brings them back.
class ShakeTween final : public TweenCore {
public:
    struct Axis {
        Channel channel;
        // Largest distance from the start, in the channel's own units. An axis with 0 still claims
        // its property and keeps writing the start value.
        float strength;
    };

    ShakeTween(const Object* target, double seconds, std::vector<Axis> axes, int vibrato, float randomness,
               bool fadeOut)
        : claimTarget(target), axes(std::move(axes)), vibrato(vibrato), randomness(randomness), fadeOut(fadeOut) {
        SetTarget(target);
        duration = std::max(0.0, seconds);
    }

protected:
    // Draws a whole path of offsets per axis up front, so Apply only interpolates and gives the
    // same value for the same progress.
    void Begin() override {
        // Number of path segments, at least 2 so that one swing fits between the zero ends.
        // Vibrato 10 over 0.5 seconds gives 5 segments: six points, four of them swings.
        int turns = std::max(2, static_cast<int>(std::lround(vibrato * duration)));
        // How much the size of a swing varies: 0 every swing at full strength, 180 anywhere from
        // nothing to full strength.
        float spread = std::clamp(randomness, 0.0f, 180.0f) / 180.0f;
        for (auto& a : axes) {
            a.channel.start = a.channel.read();
            Claim(claimTarget, a.channel.property);
            std::vector<float> offsets{0.0f};
            // The first side is drawn for each axis by itself; after that the sides alternate.
            float sign = Random::Value() < 0.5f ? -1.0f : 1.0f;
            for (int i = 1; i < turns; ++i) {
                // The first swing keeps its full size and later ones shrink evenly: with 5 turns
                // the factors are 1, 0.8, 0.6 and 0.4.
                float fade = fadeOut ? 1.0f - static_cast<float>(i - 1) / static_cast<float>(turns) : 1.0f;
                // Randomness 90 gives a spread of 0.5, so sizes fall between 0.5 and 1.
                float size = (1.0f - spread) + spread * Random::Value();
                offsets.push_back(sign * size * a.strength * fade);
                sign = -sign;
            }
            // The zero points at both ends make the shake leave from the start value and return to
            // it.
            offsets.push_back(0.0f);
            paths.push_back(std::move(offsets));
        }
    }
    void Apply(float eased) override {
        for (std::size_t i = 0; i < axes.size(); ++i) {
            auto& c = axes[i].channel;
            if (!Holds(claimTarget, c.property)) continue;
            const auto& path = paths[i];
            // Spreads progress over the segments: 0.5 on six points gives 2.5, halfway between
            // points 2 and 3. The clamp keeps an easing that overshoots from indexing outside the
            // path.
            float at = std::clamp(eased, 0.0f, 1.0f) * static_cast<float>(path.size() - 1);
            // At full progress the position equals the last index, so the segment is held one
            // lower to keep segment + 1 inside the path; f is then 1 and picks the last point.
            auto segment = std::min(static_cast<std::size_t>(at), path.size() - 2);
            float f = at - static_cast<float>(segment);
            c.write(c.start + path[segment] + (path[segment + 1] - path[segment]) * f);
        }
    }

private:
    const void* claimTarget;
    std::vector<Axis> axes;
    // Runs parallel to axes: entry i holds the offsets of axis i, filled by Begin.
    std::vector<std::vector<float>> paths;
    int vibrato;
    float randomness;
    bool fadeOut;
};

Tween Start(std::shared_ptr<TweenCore> core) {
    // Has to come before the move below, which leaves core empty.
    core->Drive();
    return Tween(std::move(core));
}

Tween Channels(const Object& target, double duration, std::vector<Channel> channels) {
    return Start(std::make_shared<ChannelTween>(&target, duration, std::move(channels)));
}

// Channels of the world position; each writes its own axis and keeps the other.
Channel WorldAxis(GameObject& o, int axis, float end) {
    // The lambdas capture the transform's address. The axis must be 0 or 1, as it indexes a
    // two-part position.
    auto* t = &o.Transform();
    return {axis == 0 ? TweenProperty::PositionX : TweenProperty::PositionY,
            [t, axis] { return t->Position()[axis]; },
            [t, axis](float v) {
                // Rereads the position at each write, so it keeps what this tween's other channel,
                // or other code, has just written to the other axis.
                glm::vec2 p = t->Position();
                p[axis] = v;
                t->SetPosition(p);
            },
            end};
}

// Uses the same keys as WorldAxis and AnchoredAxis, so local, world and anchored moves of one
// object contend for the same claims.
Channel LocalAxis(GameObject& o, int axis, float end) {
    auto* t = &o.Transform();
    return {axis == 0 ? TweenProperty::PositionX : TweenProperty::PositionY,
            [t, axis] { return t->LocalPosition()[axis]; },
            [t, axis](float v) {
                glm::vec2 p = t->LocalPosition();
                p[axis] = v;
                t->SetLocalPosition(p);
            },
            end};
}

Channel AnchoredAxis(GameObject& o, int axis, float end) {
    auto* t = &o.Transform();
    return {axis == 0 ? TweenProperty::PositionX : TweenProperty::PositionY,
            [t, axis] { return t->anchoredPosition[axis]; }, [t, axis](float v) { t->anchoredPosition[axis] = v; },
            end};
}

// World and local moves both use this channel: z goes straight to localZ without conversion.
Channel Depth(GameObject& o, float end) {
    auto* t = &o.Transform();
    return {TweenProperty::PositionZ, [t] { return t->localZ; }, [t](float v) { t->localZ = v; }, end};
}

// The axis runs from 0 to 2 and indexes both the keys and the scale.
Channel ScaleAxis(GameObject& o, int axis, float end) {
    auto* t = &o.Transform();
    static constexpr TweenProperty properties[] = {TweenProperty::ScaleX, TweenProperty::ScaleY, TweenProperty::ScaleZ};
    return {properties[axis], [t, axis] { return t->localScale[axis]; },
            [t, axis](float v) { t->localScale[axis] = v; }, end};
}

Channel WorldRotation(GameObject& o, float end) {
    auto* t = &o.Transform();
    // The closing true marks an angle, so Begin takes the shorter arc. The key is shared with
    // LocalRotation.
    return {TweenProperty::Rotation, [t] { return t->WorldRotation(); }, [t](float v) { t->SetWorldRotation(v); },
            end, true};
}

Channel LocalRotation(GameObject& o, float end) {
    auto* t = &o.Transform();
    return {TweenProperty::Rotation, [t] { return t->localRotation; }, [t](float v) { t->localRotation = v; }, end,
            true};
}

Channel ColorPart(Graphic& g, int part, float end) {
    static constexpr TweenProperty properties[] = {TweenProperty::ColorR, TweenProperty::ColorG,
                                                   TweenProperty::ColorB, TweenProperty::ColorA};
    auto* graphic = &g;
    // Returns a reference so that one switch serves both reading and writing; part 3, alpha, falls
    // to the default.
    auto field = [](Graphic* gr, int p) -> float& {
        switch (p) {
        case 0: return gr->color.r;
        case 1: return gr->color.g;
        case 2: return gr->color.b;
        default: return gr->color.a;
        }
    };
    return {properties[part], [graphic, part, field] { return field(graphic, part); },
            [graphic, part, field](float v) { field(graphic, part) = v; }, end};
}

}  // namespace

Tween Tweens::Move(GameObject& target, glm::vec3 world, double duration) {
    return Channels(target, duration, {WorldAxis(target, 0, world.x), WorldAxis(target, 1, world.y), Depth(target, world.z)});
}

Tween Tweens::MoveX(GameObject& target, float worldX, double duration) {
    return Channels(target, duration, {WorldAxis(target, 0, worldX)});
}

Tween Tweens::MoveY(GameObject& target, float worldY, double duration) {
    return Channels(target, duration, {WorldAxis(target, 1, worldY)});
}

Tween Tweens::LocalMove(GameObject& target, glm::vec3 local, double duration) {
    return Channels(target, duration, {LocalAxis(target, 0, local.x), LocalAxis(target, 1, local.y), Depth(target, local.z)});
}

Tween Tweens::AnchorPos(GameObject& target, glm::vec2 anchored, double duration) {
    return Channels(target, duration, {AnchoredAxis(target, 0, anchored.x), AnchoredAxis(target, 1, anchored.y)});
}

Tween Tweens::AnchorPosX(GameObject& target, float anchoredX, double duration) {
    return Channels(target, duration, {AnchoredAxis(target, 0, anchoredX)});
}

Tween Tweens::AnchorPosY(GameObject& target, float anchoredY, double duration) {
    return Channels(target, duration, {AnchoredAxis(target, 1, anchoredY)});
}

Tween Tweens::Scale(GameObject& target, glm::vec3 scale, double duration) {
    return Channels(target, duration, {ScaleAxis(target, 0, scale.x), ScaleAxis(target, 1, scale.y), ScaleAxis(target, 2, scale.z)});
}

Tween Tweens::Rotate(GameObject& target, float worldDegrees, double duration) {
    return Channels(target, duration, {WorldRotation(target, worldDegrees)});
}

Tween Tweens::LocalRotate(GameObject& target, float degrees, double duration) {
    return Channels(target, duration, {LocalRotation(target, degrees)});
}

Tween Tweens::Size(GameObject& target, glm::vec2 size, double duration) {
    auto* t = &target.Transform();
    return Channels(target, duration,
                    {{TweenProperty::SizeX, [t] { return t->sizeDelta.x; }, [t](float v) { t->sizeDelta.x = v; }, size.x},
                     {TweenProperty::SizeY, [t] { return t->sizeDelta.y; }, [t](float v) { t->sizeDelta.y = v; }, size.y}});
}

Tween Tweens::ColorTo(Graphic& target, Color color, double duration) {
    return Channels(target, duration,
                    {ColorPart(target, 0, color.r), ColorPart(target, 1, color.g), ColorPart(target, 2, color.b),
                     ColorPart(target, 3, color.a)});
}

Tween Tweens::Fade(Graphic& target, float alpha, double duration) {
    // Claims alpha alone, with the same key as the last channel of ColorTo, so it makes no claim
    // on red, green or blue.
    return Channels(target, duration, {ColorPart(target, 3, alpha)});
}

Tween Tweens::ShakeScale(GameObject& target, double duration, glm::vec3 strength, int vibrato, float randomness,
                         bool fadeOut) {
    std::vector<ShakeTween::Axis> axes;
    // The end of 0 is only a filler: ShakeTween works from the start and the strength.
    for (int i = 0; i < 3; ++i) axes.push_back({ScaleAxis(target, i, 0), strength[i]});
    return Start(std::make_shared<ShakeTween>(&target, duration, std::move(axes), vibrato, randomness, fadeOut));
}

Tween Tweens::ShakePosition(GameObject& target, double duration, glm::vec3 strength, int vibrato, float randomness,
                            bool fadeOut) {
    // Swings the anchored position rather than the world one, plus the depth.
    std::vector<ShakeTween::Axis> axes{{AnchoredAxis(target, 0, 0), strength.x},
                                       {AnchoredAxis(target, 1, 0), strength.y},
                                       {Depth(target, 0), strength.z}};
    return Start(std::make_shared<ShakeTween>(&target, duration, std::move(axes), vibrato, randomness, fadeOut));
}

Tween Tweens::ShakeRotation(GameObject& target, double duration, float strength, int vibrato, float randomness,
                            bool fadeOut) {
    auto* t = &target.Transform();
    // A swing is an offset from the start, so no shorter arc is needed and the angle flag stays
    // false.
    std::vector<ShakeTween::Axis> axes{
        {{TweenProperty::Rotation, [t] { return t->localRotation; }, [t](float v) { t->localRotation = v; }, 0}, strength}};
    return Start(std::make_shared<ShakeTween>(&target, duration, std::move(axes), vibrato, randomness, fadeOut));
}

Tween Tweens::Value(float from, float to, double duration, std::function<void(float)> set, const Object* owner) {
    // A plain value has no property to share, so it claims nothing: every value tween writes.
    class ValueTween final : public TweenCore {
    public:
        ValueTween(float from, float to, double seconds, std::function<void(float)> set, const Object* owner)
            : from(from), to(to), set(std::move(set)) {
            SetTarget(owner);
            duration = std::max(0.0, seconds);
        }

    protected:
        void Apply(float eased) override {
            // With an empty function the tween still runs its time but writes nothing. Both ends
            // come from the call, so there is no Begin to read a start.
            if (set) set(from + (to - from) * eased);
        }

    private:
        float from, to;
        std::function<void(float)> set;
    };
    return Start(std::make_shared<ValueTween>(from, to, duration, std::move(set), owner));
}

}  // namespace engine
