/*
 * Runs tweens from elapsed time: a scheduler task or an owning sequence calls Advance, which waits
 * out the delay, calls Begin once and then Apply with eased progress. Advance and End both mark
 * the tween ended, release its claims and cancel its driver before OnEnded and the completion
 * callback. The table of claims, shared by all tweens, maps each written property to the id of its
 * current writer.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Engine.h"
#include "engine/core/ProcessState.h"

#include <algorithm>
#include <functional>
#include <map>
#include <utility>

namespace engine {
namespace {

// Clock readings are sums of frame times: the margin keeps a tween of exactly 0.3 s from
// slipping a frame behind a wait of 0.3 s started with it.
constexpr double TIME_MARGIN = 1e-9;

using ClaimKey = std::pair<const void*, TweenProperty>;

// Which tween writes each property of each target: the last one that started.
std::map<ClaimKey, std::uint64_t>& Claims() {
    static std::map<ClaimKey, std::uint64_t> claims = [] {
        // Registered once, on first use. The hook calls Claims() itself, so it must not run while
        // this initialiser is still at work.
        ProcessState::AddResetHook("engine.TweenClaims", [] { Claims().clear(); });
        return std::map<ClaimKey, std::uint64_t>();
    }();
    return claims;
}

std::uint64_t NextTweenId() {
    static std::uint64_t next = 0;
    return ++next;
}

}  // namespace

// Both clocks are read now, so SetUpdate can choose either later and still measure from creation.
TweenCore::TweenCore() : id(NextTweenId()), madeScaled(Time::Now()), madeReal(Time::RealNow()) {}

TweenCore::~TweenCore() { ReleaseClaims(); }

void TweenCore::SetTarget(const Object* object) { targetLife = object ? object->GetLiveness() : nullptr; }

double TweenCore::ElapsedOn(Clock on) const {
    return on == Clock::Scaled ? Time::Now() - madeScaled : Time::RealNow() - madeReal;
}

void TweenCore::Drive() {
    auto* engine = Engine::Current();
    if (!engine) return;
    // The task keeps the tween alive while it runs (a caller need not keep a handle); the tween
    // only keeps a weak handle to the task.
    driver = engine->GetScheduler().EveryFrame([self = shared_from_this()] {
        if (!self->Advance(self->ElapsedOn(self->clock))) self->driver.Cancel();
    });
}

float TweenCore::Eased(double progress) const {
    auto t = static_cast<float>(std::clamp(progress, 0.0, 1.0));
    if (curve.Empty()) return Evaluate(ease, t);
    // Progress is stretched over the curve's time: with the last key at 2, progress 0.5 reads the
    // curve at 1.
    return curve.Evaluate(t * curve.Keys().back().time);
}

bool TweenCore::Advance(double elapsed) {
    if (ended) return false;
    // Checked before Begin and Apply, which may touch the target.
    if (targetLife && !targetLife->alive) {
        End(false);
        return false;
    }
    if (elapsed + TIME_MARGIN < delay) return true;
    if (!started) {
        started = true;
        Begin();
    }
    bool done = elapsed + TIME_MARGIN >= delay + duration;
    // The last frame uses exactly 1 however late it comes, and a zero duration is never divided
    // by. With delay 0.5 and duration 2, elapsed 1.5 gives 0.5.
    double progress = done || duration <= 0 ? 1.0 : (elapsed - delay) / duration;
    Apply(Eased(progress));
    if (!done) return true;
    completed = true;
    // Set before any callback runs, so a Kill from inside one returns at once.
    ended = true;
    ReleaseClaims();
    driver.Cancel();
    OnEnded();
    if (auto callback = std::exchange(onComplete, nullptr)) callback();
    return false;
}

void TweenCore::End(bool complete) {
    if (ended) return;
    if (complete && !(targetLife && !targetLife->alive)) {
        // A tween completed during its delay has not read its start values yet, and Apply may need
        // them.
        if (!started) {
            started = true;
            Begin();
        }
        Apply(Eased(1.0));
        completed = true;
    }
    ended = true;
    ReleaseClaims();
    driver.Cancel();
    OnEnded();
    // Taken out even when it will not run, so the tween no longer holds what the callback
    // captured.
    auto callback = std::exchange(onComplete, nullptr);
    if (completed && callback) callback();
}

void TweenCore::Claim(const void* target, TweenProperty property) {
    Claims()[{target, property}] = id;
    claims.push_back({target, property});
}

bool TweenCore::Holds(const void* target, TweenProperty property) const {
    auto& all = Claims();
    auto it = all.find({target, property});
    return it != all.end() && it->second == id;
}

void TweenCore::ReleaseClaims() {
    auto& all = Claims();
    for (const auto& c : claims) {
        auto it = all.find({c.target, c.property});
        // A later tween may have taken the property over; its entry must stay.
        if (it != all.end() && it->second == id) all.erase(it);
    }
    claims.clear();
}

Tween& Tween::SetDelay(double seconds) {
    if (core) core->delay = std::max(0.0, seconds);
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (core) {
        core->ease = ease;
        // Eased prefers a curve with keys, so an old one would hide the new ease.
        core->curve = AnimationCurve();
    }
    return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
    if (core && !curve.Empty()) core->curve = curve;
    return *this;
}

Tween& Tween::SetUpdate(Clock clock) {
    if (core) core->clock = clock;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (core) core->onComplete = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    if (core) core->End(complete);
}

}  // namespace engine
