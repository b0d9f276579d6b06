/*
 * Answers what size an object asks for by scanning its components for layout sources and letting
 * the highest priority win, separately for the min, preferred and flexible size.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine {
namespace {

template <typename F>
float Pick(const GameObject& object, F&& read) {
    float value = 0.0f;
    int best = -1000000;
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        auto* source = dynamic_cast<ILayoutElement*>(object.ComponentAt(i));
        if (!source) continue;
        auto* component = object.ComponentAt(i);
        if (!component->Enabled()) continue;
        float v = read(*source);
        // A negative value is skipped before priorities are compared, so it doesn't block a
        // lower-priority source.
        if (v < 0.0f) continue;
        int priority = source->LayoutPriority();
        if (priority > best) {
            best = priority;
            value = v;
        } else if (priority == best) {
            // Equal priorities take the larger value: 80 and 120 give 120.
            value = std::max(value, v);
        }
    }
    return value;
}

}  // namespace

float LayoutElement::GetMinSize(const GameObject& object, int axis) {
    return Pick(object, [&](const ILayoutElement& e) { return e.MinSize(axis); });
}

float LayoutElement::GetPreferredSize(const GameObject& object, int axis) {
    float preferred = Pick(object, [&](const ILayoutElement& e) { return e.PreferredSize(axis); });
    // Min and preferred may come from different components; min 100 with preferred 80 gives 100.
    return std::max(preferred, GetMinSize(object, axis));
}

float LayoutElement::GetFlexibleSize(const GameObject& object, int axis) {
    return Pick(object, [&](const ILayoutElement& e) { return e.FlexibleSize(axis); });
}

bool LayoutElement::TakesPart(const GameObject& object) {
    if (!object.ActiveSelf()) return false;
    auto* element = object.GetComponent<LayoutElement>();
    // A disabled element's ignoreLayout has no effect.
    return !(element && element->Enabled() && element->ignoreLayout);
}

}  // namespace engine
