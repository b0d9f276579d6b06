#pragma once

#include "engine/render/Color.h"
#include "engine/core/Component.h"
#include "engine/render/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/core/Ptr.h"

namespace engine {

// The base of the widgets the player presses: whether it takes input (its own flag and every
// canvas group above it), and a colour tint on its target graphic for the normal, highlighted,
// pressed and disabled states. It consumes the presses that land on it. Owned by its GameObject;
// main thread only.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler {
public:
    struct ColorBlock {
        Color normal = Color::White();
        Color highlighted = Color::Bytes(245, 245, 245);
        Color pressed = Color::Bytes(200, 200, 200);
        Color selected = Color::Bytes(245, 245, 245);
        Color disabled = Color::Bytes(200, 200, 200, 128);
    };

    bool interactable = true;
    Ptr<Graphic> targetGraphic;
    ColorBlock colors;

    // Its own flag and the canvas groups above it allow input.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed; }
    bool IsHighlighted() const { return hovered; }

    bool OnPointerDown(PointerEventData& data) override;
    bool OnPointerUp(PointerEventData& data) override;
    bool OnPointerEnter(PointerEventData& data) override;
    bool OnPointerExit(PointerEventData& data) override;
    void OnSelect() override { selected = true; }
    void OnDeselect() override { selected = false; }

protected:
    void OnCreated() override;
    void OnUpdate() override;
    void OnDisabled() override;
    // Puts the tint of the current state on the target graphic.
    void ApplyTint();

    bool pressed = false;
    bool hovered = false;
    bool selected = false;
};

}  // namespace engine
