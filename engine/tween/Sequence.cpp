/*
 * Implements a timeline that is itself a tween: its core keeps child tweens with their start times
 * and hands each its own local time whenever it is advanced. Adding a child stretches the timeline
 * to cover it.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>

namespace engine {

class Sequence::Core final : public TweenCore {
public:
    struct Entry {
        double at;
        std::shared_ptr<TweenCore> tween;
    };

    // The eased value is turned back into seconds, so any other ease would warp the timeline.
    Core() { ease = Ease::Linear; }

    void Add(double at, const std::shared_ptr<TweenCore>& tween) {
        if (!tween) return;
        // Taken off the frame loop, or it would be advanced twice on different times.
        tween->StopDriving();
        entries.push_back({at, tween});
        end = std::max(end, at + tween->TotalDuration());
        duration = end;
    }
    void Extend(double to) {
        end = std::max(end, to);
        duration = end;
    }
    double End() const { return end; }
    double lastStart = 0;

protected:
    void Apply(float eased) override {
        // At 0.5 of a 4 s timeline, a child at 1.5 gets 0.5 and one at 3 gets -1, which Advance
        // treats as still waiting.
        double local = eased * duration;
        for (const auto& e : entries)
            if (!e.tween->Ended()) e.tween->Advance(local - e.at);
    }
    // A killed sequence kills what it still plays; a completed one has played everything.
    void OnEnded() override {
        for (const auto& e : entries) e.tween->End(false);
    }

private:
    std::vector<Entry> entries;
    double end = 0;
};

namespace {

// A callback on the timeline: a tween of no length that completes by running it.
class CallbackTween final : public TweenCore {
protected:
    void Apply(float) override {}
};

}  // namespace

Sequence::Sequence(std::shared_ptr<Core> core) : core(core), handle(core) {}

Sequence Sequence::Create() {
    auto core = std::make_shared<Core>();
    // Drive uses shared_from_this, so the shared pointer must exist first.
    core->Drive();
    return Sequence(core);
}

Sequence& Sequence::Append(Tween tween) {
    core->lastStart = core->End();
    core->Add(core->lastStart, tween.Core());
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    core->Add(core->lastStart, tween.Core());
    return *this;
}

Sequence& Sequence::Insert(double seconds, Tween tween) {
    // Leaves lastStart alone, so a later Join still follows the last append.
    core->Add(std::max(0.0, seconds), tween.Core());
    return *this;
}

Sequence& Sequence::AppendInterval(double seconds) {
    // A Join after an interval starts with the interval, not after it.
    core->lastStart = core->End();
    core->Extend(core->End() + std::max(0.0, seconds));
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    auto tween = std::make_shared<CallbackTween>();
    tween->onComplete = std::move(callback);
    core->lastStart = core->End();
    core->Add(core->lastStart, tween);
    return *this;
}

}  // namespace engine
