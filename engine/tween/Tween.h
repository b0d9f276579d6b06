#pragma once

#include "engine/core/Object.h"
#include "engine/core/Subscription.h"
#include "engine/core/Time.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// One value of a target that a tween writes. Of two tweens writing the same property of the
// same target, the one that started later writes it; the earlier one keeps its timing and
// completes, without writing that property again.
enum class TweenProperty {
    PositionX, PositionY, PositionZ,
    ScaleX, ScaleY, ScaleZ,
    Rotation,
    SizeX, SizeY,
    ColorR, ColorG, ColorB, ColorA,
};

// The state of one tween: its timing, easing, completion and what it writes. A tween waits its
// delay, reads its start values (so a delayed tween starts from where its target is by then),
// writes eased values every frame for its duration and completes. Its target being destroyed ends
// it without completing. Driven once per frame by the engine's scheduler, or by the sequence it
// belongs to; main thread only.
class TweenCore : public std::enable_shared_from_this<TweenCore> {
public:
    TweenCore();
    virtual ~TweenCore();
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    double delay = 0;
    double duration = 0;
    Clock clock = Clock::Scaled;
    Ease ease = DEFAULT_EASE;
    // When it has keys, the easing instead: progress runs over the curve's time up to its last key.
    AnimationCurve curve;
    std::function<void()> onComplete;

    // Moves the tween to `elapsed` seconds after it was made (its delay included); false once it
    // has ended.
    bool Advance(double elapsed);
    // Ends the tween; with `complete` it first writes its end values and runs its completion.
    void End(bool complete);

    bool Started() const { return started; }
    bool Ended() const { return ended; }
    bool Completed() const { return completed; }
    // Delay and duration together.
    virtual double TotalDuration() const { return delay + duration; }

    // Seconds on `clock` since the tween was made.
    double ElapsedOn(Clock clock) const;
    // Gives the tween to the frame loop (a tween of a sequence is driven by the sequence instead).
    void Drive();
    void StopDriving() { driver.Cancel(); }

protected:
    // The object whose destruction ends the tween (none: it runs to its end).
    void SetTarget(const Object* object);
    // Reads the start values, once the delay is over.
    virtual void Begin() {}
    // Writes the values at eased progress `eased` (0 at the start, 1 at the end).
    virtual void Apply(float eased) = 0;
    // Called once when the tween ends, completed or not, before its completion runs.
    virtual void OnEnded() {}
    // Takes over `property` of `target` from every tween that started before this one.
    void Claim(const void* target, TweenProperty property);
    // Whether this tween still writes `property` of `target`.
    bool Holds(const void* target, TweenProperty property) const;

private:
    float Eased(double progress) const;
    void ReleaseClaims();

    std::uint64_t id;
    std::shared_ptr<Liveness> targetLife;
    double madeScaled = 0;
    double madeReal = 0;
    bool started = false;
    bool ended = false;
    bool completed = false;
    Subscription driver;
    struct ClaimRecord {
        const void* target;
        TweenProperty property;
    };
    std::vector<ClaimRecord> claims;
};

// A handle to a tween or a sequence. Settings made in the call that started the tween apply from
// its first frame. Copyable; a default handle refers to nothing and ignores every call.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenCore> core) : core(std::move(core)) {}

    // Seconds to wait before starting (reading the start values and moving).
    Tween& SetDelay(double seconds);
    Tween& SetEase(Ease ease);
    // A keyframed easing; an empty curve leaves the easing as it was.
    Tween& SetEase(const AnimationCurve& curve);
    // Game time (the default: follows the time scale) or real time.
    Tween& SetUpdate(Clock clock);
    // Runs when the tween completes (not when it is killed or its target is destroyed).
    Tween& OnComplete(std::function<void()> callback);
    // Ends the tween; with `complete` it first jumps to its end values and completes.
    void Kill(bool complete = false);

    bool Valid() const { return static_cast<bool>(core); }
    // Neither completed nor killed yet.
    bool IsActive() const { return core && !core->Ended(); }
    bool IsComplete() const { return core && core->Completed(); }
    double Delay() const { return core ? core->delay : 0; }
    double Duration() const { return core ? core->duration : 0; }
    const std::shared_ptr<TweenCore>& Core() const { return core; }

private:
    std::shared_ptr<TweenCore> core;
};

}  // namespace engine
