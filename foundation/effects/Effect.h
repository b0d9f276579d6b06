#pragma once

#include "engine/core/Component.h"
#include "foundation/pool/IItemPool.h"

#include <functional>
#include <string>

namespace Common::Effects {

// A sound, particle, tween or object effect on a scene object, played from a pool. Only a
// composite completes and returns itself to its pool; the other kinds are its children. Owned by
// its GameObject; main thread only.
class Effect : public engine::Component, public Pool::IItemPool<Effect> {
public:
    // Seconds the effect lasts.
    virtual float Duration() const = 0;
    virtual void Play() = 0;
    // Keeps `completed` (may be empty) as the completion of this play, then plays.
    virtual void Play(std::function<void()> completed);
    virtual void Stop() = 0;

    Pool::IPool<Effect>* ExpandablePool() const override { return expandablePool.Get(); }
    void SetExpandablePool(Pool::PoolHandle<Effect> pool) override { expandablePool = std::move(pool); }
    void Init() override {}
    // Forgets the completion and goes back into the pool (which deactivates it).
    void RemoveObject() override;
    std::string ToString() const override;

protected:
    // The completion of the current play; empty when none was given.
    std::function<void()> onComplete;

private:
    Pool::PoolHandle<Effect> expandablePool;
};

}  // namespace Common::Effects
