#pragma once

namespace Tessary::UI {

// A picker that can be driven to a value without a click (the waiting room preselects with it).
template <typename T>
class IDefaultState {
public:
    virtual ~IDefaultState() = default;
    // Raises the picker's choice with `defaultValue`, as a click on it would.
    virtual void InvokeDefaultState(T defaultValue) = 0;
};

}  // namespace Tessary::UI
