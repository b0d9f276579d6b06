#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

// One named virtual axis: a value that an on-screen control writes and input readers read.
// Shared between the registry and the control that made it; main thread only.
class VirtualAxis {
public:
    explicit VirtualAxis(std::string name) : name(std::move(name)) {}

    const std::string& Name() const { return name; }
    float GetValue() const { return value; }
    // Sets the value readers see (while the axis is registered).
    void Update(float newValue) { value = newValue; }

private:
    std::string name;
    float value = 0.0f;
};

// One named virtual button: held or not, and when it was last released. Shared between the
// registry and the control that made it; main thread only.
class VirtualButton {
public:
    explicit VirtualButton(std::string name) : name(std::move(name)) {}

    const std::string& Name() const { return name; }
    // The control went down: the button is held until Released.
    void Pressed() { held = true; }
    // The control went up: the button is no longer held and counts as just released.
    void Released();
    bool Held() const { return held; }
    // Released since the engine's last completed fixed step (so each release is seen by exactly
    // one fixed step, whatever the frame rate).
    bool JustReleased() const;

private:
    std::string name;
    bool held = false;
    long long releasedAfterStep = -1;
};

// The registry of named virtual axes and buttons that on-screen controls write and control
// strategies read. Reading or writing a name that is not registered is silent: an axis reads 0,
// a button is neither held nor just released. Registering a name that is taken replaces the old
// entry (with a warning); removing an absent name does nothing. Process-wide (cleared by
// ProcessState::Reset); main thread only.
class VirtualInput {
public:
    static bool AxisExists(std::string_view name);
    // The registered axis of this name, or null.
    static std::shared_ptr<VirtualAxis> VirtualAxisReference(std::string_view name);
    // Registers `axis` under its name; null is ignored.
    static void RegisterVirtualAxis(std::shared_ptr<VirtualAxis> axis);
    static void UnRegisterVirtualAxis(std::string_view name);
    // The value of the named axis; 0 when there is none.
    static float GetAxis(std::string_view name);
    // Sets the named axis; nothing when there is none.
    static void SetAxis(std::string_view name, float value);

    static bool ButtonExists(std::string_view name);
    // The registered button of this name, or null.
    static std::shared_ptr<VirtualButton> VirtualButtonReference(std::string_view name);
    // Registers `button` under its name; null is ignored.
    static void RegisterVirtualButton(std::shared_ptr<VirtualButton> button);
    static void UnRegisterVirtualButton(std::string_view name);
    // Whether the named button is held; false when there is none.
    static bool GetButton(std::string_view name);
    // Whether the named button was released since the last completed fixed step.
    static bool GetButtonUp(std::string_view name);
    // Presses or releases the named button; nothing when there is none.
    static void SetButtonDown(std::string_view name);
    static void SetButtonUp(std::string_view name);
};

}  // namespace engine
