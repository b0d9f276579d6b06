#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <functional>
#include <string>
#include <string_view>

namespace Common::Extensions {

// Helpers on scene components. Main thread only.
class BehaviourExtensions {
public:
    // The T on the component's object, added when there is none; null for a null or destroyed
    // component.
    template <typename T>
    static T* GetOrAddComponent(engine::Component* component) {
        if (!component || !component->IsAlive()) return nullptr;
        engine::GameObject& object = component->GetGameObject();
        if (T* existing = object.GetComponent<T>()) return existing;
        return object.AddComponent<T>();
    }

    // Returns `condition`; when it is false, first logs "'<component>' has invalid '<name>'
    // value" at the warning or error level (a plain line for any other level).
    static bool Check(const engine::Component* component, std::string_view variableName, bool condition,
                      engine::LogLevel logType);

    // Calls `action` once, `delay` seconds from now, on the main-thread scheduler. The component
    // plays no part and the call cannot be cancelled.
    static void DelayedCall(const engine::Component* component, double delay, std::function<void()> action);

    // Logs a plain line "<color=green>message</color>".
    static void ImportantInfo(const engine::Component* component, std::string_view message);

    // How a component is named in log lines: "ObjectName (Namespace.Class)".
    static std::string Describe(const engine::Component* component);
};

}  // namespace Common::Extensions
