/*
 * Turns pointer positions into a knob offset and virtual axis values. Enabling fixes which axes
 * are driven and registers them; OnStart or Init records the rest position that OnDrag and
 * OnPointerUp measure from. Dragging limits the pointer to a circle, moves the knob and passes the
 * resulting position to UpdateVirtualAxes.
 */
#include "foundation/control/Joystick.h"

#include "engine/core/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Common::Control {

void Joystick::OnEnabled() {
    // Fixed here until the next enabling, so OnDisabled removes the same axes even if axesToUse
    // changes meanwhile. The axis names are read again there and must stay the same while enabled.
    m_UseX = axesToUse == AxisOption::Both || axesToUse == AxisOption::OnlyHorizontal;
    m_UseY = axesToUse == AxisOption::Both || axesToUse == AxisOption::OnlyVertical;
    if (m_UseX) m_HorizontalVirtualAxis = MakeAxis(horizontalAxisName, CustomHorizontalAxisName);
    if (m_UseY) m_VerticalVirtualAxis = MakeAxis(verticalAxisName, CustomVerticalAxisName);
}

std::shared_ptr<engine::VirtualAxis> Joystick::MakeAxis(const std::string& name, const std::string& sharedName) {
    // Only a shared name may reuse a registered axis, which lets several right sticks write to one
    // object.
    if (name == sharedName && engine::VirtualInput::AxisExists(name))
        if (auto existing = engine::VirtualInput::VirtualAxisReference(name)) return existing;
    auto axis = std::make_shared<engine::VirtualAxis>(name);
    engine::VirtualInput::RegisterVirtualAxis(axis);
    return axis;
}

void Joystick::OnStart() { m_StartPos = WorldPosition(); }

void Joystick::OnDisabled() {
    if (m_UseX) engine::VirtualInput::UnRegisterVirtualAxis(horizontalAxisName);
    if (m_UseY) engine::VirtualInput::UnRegisterVirtualAxis(verticalAxisName);
}

void Joystick::Init(engine::PointerEventData& data) {
    if (auto* canvas = canvasRectTransform.Get()) scaleFactor = canvas->Transform().localScale.x;
    // Must precede OnDrag, which measures from this rest position.
    m_StartPos = WorldPosition();
    OnDrag(data);
}

bool Joystick::OnPointerDown(engine::PointerEventData&) { return true; }

bool Joystick::OnPointerUp(engine::PointerEventData&) {
    Transform().SetPosition({m_StartPos.x, m_StartPos.y});
    UpdateVirtualAxes(m_StartPos);
    return true;
}

bool Joystick::OnDrag(engine::PointerEventData& data) {
    auto range = static_cast<float>(movementRange);
    // With rest (100, 100), range 35 and pointer (160, 180), the distance is 100, so the point
    // becomes (121, 128). At scale 1 the offset is (21, 28) and the axes read 0.6 and 0.8.
    glm::vec2 p = GetRadius({m_StartPos.x, m_StartPos.y}, data.position, range);
    glm::vec3 offset{0.0f, 0.0f, 0.0f};
    // Truncation drops the fraction towards zero, so 10.7 moves the knob 10 and -4.8 moves it -4.
    // An axis not in use keeps offset 0, holding the knob on its line.
    if (m_UseX) offset.x = scaleFactor * std::clamp(std::trunc(p.x - m_StartPos.x), -range, range);
    if (m_UseY) offset.y = scaleFactor * std::clamp(std::trunc(p.y - m_StartPos.y), -range, range);
    glm::vec3 position = m_StartPos + offset;
    Transform().SetPosition({position.x, position.y});
    UpdateVirtualAxes(position);
    return true;
}

glm::vec2 Joystick::GetRadius(glm::vec2 center, glm::vec2 point, float radius) {
    glm::vec2 toPoint = point - center;
    float distance = std::sqrt(toPoint.x * toPoint.x + toPoint.y * toPoint.y);
    // For a non-negative radius this also covers a point on the centre, so the division below
    // never has a zero distance.
    if (distance <= radius) return point;
    return center + toPoint / distance * radius;
}

void Joystick::UpdateVirtualAxes(glm::vec3 position) {
    // The range is the divisor, so movementRange must not be zero.
    auto range = static_cast<float>(movementRange);
    if (m_UseX && m_HorizontalVirtualAxis) m_HorizontalVirtualAxis->Update((position.x - m_StartPos.x) / range);
    if (m_UseY && m_VerticalVirtualAxis) m_VerticalVirtualAxis->Update((position.y - m_StartPos.y) / range);
}

glm::vec3 Joystick::WorldPosition() const {
    glm::vec2 p = Transform().Position();
    return {p.x, p.y, 0.0f};
}

}  // namespace Common::Control
