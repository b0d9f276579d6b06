/*
 * Draws a process-wide string as a label at the top of the screen. Callers append through the
 * reference that DebugGUIText returns, and each update copies the string into the label, so text
 * can be written before a component exists.
 */
#include "application/developer/DebugGUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Screen.h"
#include "engine/render/Canvas.h"
#include "engine/ui/Widgets.h"

namespace Tessary::Application {

std::string& DebugGUI::DebugGUIText() {
    static std::string text = "log: ";
    static const bool hooked = [] {
        engine::ProcessState::AddResetHook("DebugGUI", [] { text = "log: "; });
        return true;
    }();
    (void)hooked;
    return text;
}

DebugGUI* DebugGUI::Create() {
    auto* canvas = engine::Widgets::MakeCanvas("DebugGUI", SORTING_ORDER);
    engine::GameObject::DontDestroyOnLoad(canvas);
    return canvas->AddComponent<DebugGUI>();
}

void DebugGUI::OnCreated() {
    // Create supplies an object that already has a canvas; one is added only when the component
    // was put on a bare object.
    if (!GetGameObject().GetComponent<engine::Canvas>()) {
        GetGameObject().AddComponent<engine::Canvas>()->sortingOrder = SORTING_ORDER;
        Transform().Stretch();
    }
    auto* text = engine::Widgets::MakeText(&GetGameObject(), "DebugText", DebugGUIText(), 10, {10, 10},
                                           engine::Color(0.9f, 0.9f, 0.8f, 1.0f), engine::TextAlignment::TopLeft);
    // Drawn over the scene, never in the way of a touch.
    text->raycastTarget = false;
    label = text;
    Refresh();
}

void DebugGUI::OnUpdate() { Refresh(); }

void DebugGUI::Refresh() {
    auto* text = label.Get();
    if (!text) return;
    // Integer division drops the fraction: a screen 1080 pixels high gives 2160 / 100 = 21 pixels,
    // which a scale factor of 1.5 turns into 14 canvas units.
    float pixels = static_cast<float>(engine::Screen::Height() * 2 / 100);
    float height = pixels / engine::Screen::ScaleFactor();
    auto& rect = text->Transform();
    // Anchored to both top corners with a width delta of 0, the strip follows its parent's width.
    rect.anchorMin = {0.0f, 1.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.pivot = {0.0f, 1.0f};
    rect.anchoredPosition = {0.0f, 0.0f};
    rect.sizeDelta = {0.0f, height};
    if (text->fontSize != height) text->fontSize = height;
    if (text->GetText() != DebugGUIText()) text->SetText(DebugGUIText());
}

}  // namespace Tessary::Application
