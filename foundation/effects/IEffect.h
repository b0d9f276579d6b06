#pragma once

namespace Common::Effects {

// The operations an effect offers, as an interface of its own (nothing implements it; effects
// derive from Effect).
template <typename T>
class IEffect {
public:
    virtual ~IEffect() = default;
    virtual float Duration() const = 0;
    virtual void Play() = 0;
    virtual void Stop() = 0;
};

}  // namespace Common::Effects
