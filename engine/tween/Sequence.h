#pragma once

#include "engine/tween/Tween.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

// Tweens played on one timeline: appended one after another, joined to run with the one
// appended last, or inserted at a time; intervals and callbacks in between. The sequence owns
// its tweens and drives them (they no longer run on their own); killing it kills them. Its delay
// comes before the whole timeline; its completion runs when the last of them ends. Main thread.
class Sequence {
public:
    // A new, empty sequence, driven by the frame loop from the next frame.
    static Sequence Create();

    // Plays `tween` after everything appended so far.
    Sequence& Append(Tween tween);
    // Plays `tween` together with the one appended last.
    Sequence& Join(Tween tween);
    // Plays `tween` from `seconds` into the timeline.
    Sequence& Insert(double seconds, Tween tween);
    // Waits `seconds` after everything appended so far.
    Sequence& AppendInterval(double seconds);
    // Runs `callback` after everything appended so far.
    Sequence& AppendCallback(std::function<void()> callback);

    // The sequence as a tween handle (delay, clock, completion, kill).
    Tween& AsTween() { return handle; }
    Sequence& SetDelay(double seconds) {
        handle.SetDelay(seconds);
        return *this;
    }
    Sequence& SetUpdate(Clock clock) {
        handle.SetUpdate(clock);
        return *this;
    }
    Sequence& OnComplete(std::function<void()> callback) {
        handle.OnComplete(std::move(callback));
        return *this;
    }
    void Kill(bool complete = false) { handle.Kill(complete); }
    bool IsActive() const { return handle.IsActive(); }

private:
    class Core;
    explicit Sequence(std::shared_ptr<Core> core);

    std::shared_ptr<Core> core;
    Tween handle;
};

}  // namespace engine
