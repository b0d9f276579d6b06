#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/PointerEvents.h"
#include "engine/core/Ptr.h"
#include "engine/input/VirtualInput.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <string>

namespace Common::Control {

// An on-screen stick: the knob follows the pointer within `movementRange` of its rest position
// and writes its offset, as a fraction of the range, to two virtual axes. The axes are in the
// engine's virtual-input registry from enabling to disabling; the right-stick names are shared
// by every joystick that uses them, other names are registered anew by each. Owned by its
// GameObject; main thread only.
class Joystick : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IDragHandler {
public:
    enum class AxisOption { Both = 0, OnlyHorizontal = 1, OnlyVertical = 2 };

    // The names under which right sticks share their axes.
    static inline const std::string CustomHorizontalAxisName = "RightHorizontal";
    static inline const std::string CustomVerticalAxisName = "RightVertical";

    // Scene setup: the canvas whose local x scale is the scale factor.
    void SetCanvas(engine::GameObject* canvas) { canvasRectTransform = canvas; }

    AxisOption axesToUse = AxisOption::Both;
    std::string horizontalAxisName = "Horizontal";
    std::string verticalAxisName = "Vertical";
    // The knob's travel, in canvas units.
    int movementRange = 35;
    float scaleFactor = 1.0f;

    // Takes the canvas's scale and the knob's current place as the rest position, then drags to
    // the pointer.
    void Init(engine::PointerEventData& data);

    // Does nothing (the press itself moves nothing).
    bool OnPointerDown(engine::PointerEventData& data) override;
    // Puts the knob back at rest; both axes read 0.
    bool OnPointerUp(engine::PointerEventData& data) override;
    // Moves the knob towards the pointer, whole units within the range, and updates the axes.
    bool OnDrag(engine::PointerEventData& data) override;

    // `point` when it is within `radius` of `center`, else the point at `radius` towards it.
    static glm::vec2 GetRadius(glm::vec2 center, glm::vec2 point, float radius);

    // The rest position in world (canvas) space.
    glm::vec3 StartPosition() const { return m_StartPos; }

protected:
    // Registers (or joins) the driven axes.
    void OnEnabled() override;
    // Takes the rest position.
    void OnStart() override;
    // Removes the driven axes from the registry by name.
    void OnDisabled() override;

    void UpdateVirtualAxes(glm::vec3 position);

private:
    std::shared_ptr<engine::VirtualAxis> MakeAxis(const std::string& name, const std::string& sharedName);
    glm::vec3 WorldPosition() const;

    engine::Ptr<engine::GameObject> canvasRectTransform;
    glm::vec3 m_StartPos{0.0f, 0.0f, 0.0f};
    bool m_UseX = false;
    bool m_UseY = false;
    std::shared_ptr<engine::VirtualAxis> m_HorizontalVirtualAxis;
    std::shared_ptr<engine::VirtualAxis> m_VerticalVirtualAxis;
};

}  // namespace Common::Control
