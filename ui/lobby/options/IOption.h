#pragma once

namespace Tessary::UI {

// One slot of a paged picker: the picker draws an entry into it and switches it on and off.
class IOption {
public:
    virtual ~IOption() = default;
    // Shows or hides the slot.
    virtual void SetActive(bool enabled) = 0;
};

}  // namespace Tessary::UI
