#pragma once

namespace Common::GUI {

// A plain view, shown and hidden as a whole.
class IViewer {
public:
    virtual ~IViewer() = default;
    virtual bool HideOnAwake() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

}  // namespace Common::GUI
