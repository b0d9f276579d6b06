#pragma once

#include "engine/core/Signal.h"
#include "foundation/economics/CurrencyCode.h"
#include "foundation/serialization/Record.h"

namespace Common::Economics {

// The balance of one currency. Held by reference (std::shared_ptr); main thread only.
class ICurrency {
public:
    virtual ~ICurrency() = default;

    // Raised by Increase and Decrease; setting Current raises nothing.
    virtual engine::Signal<>& Changed() = 0;
    virtual Common::Economics::CurrencyCode CurrencyCode() const = 0;
    virtual float Current() const = 0;
    virtual void SetCurrent(float value) = 0;
    virtual void Increase(int increaseValue) = 0;
    virtual void Decrease(int decreaseValue) = 0;

    // No members of its own: a balance declared as ICurrency travels with its "$type".
    static constexpr auto JsonMembers() { return Common::Serialization::Members<ICurrency>(); }
};

}  // namespace Common::Economics
