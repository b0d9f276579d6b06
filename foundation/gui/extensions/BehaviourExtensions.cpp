/*
 * Names components for log lines, reports failed value checks through those names, and hands
 * delayed calls to the current engine's scheduler.
 */
#include "foundation/gui/extensions/BehaviourExtensions.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeName.h"

namespace Common::Extensions {

std::string BehaviourExtensions::Describe(const engine::Component* component) {
    // Must come first: typeid on a dereferenced null pointer throws std::bad_typeid.
    if (!component) return "null";
    // A destroyed component still gives its class, as in "null (Namespace.Class)"; its object is
    // asked for only while it is alive.
    std::string object = component->IsAlive() ? component->GetGameObject().Name() : std::string("null");
    return object + " (" + engine::TypeName(typeid(*component)) + ")";
}

bool BehaviourExtensions::Check(const engine::Component* component, std::string_view variableName, bool condition,
                                engine::LogLevel logType) {
    // A passing check returns before any text is built.
    if (condition) return true;
    std::string line = engine::Format("'{0}' has invalid '{1}' value", Describe(component), variableName);
    switch (logType) {
        case engine::LogLevel::Warning: engine::Log::Warning(line); break;
        case engine::LogLevel::Error: engine::Log::Error(line); break;
        default: engine::Log::Info(line); break;
    }
    return false;
}

void BehaviourExtensions::DelayedCall(const engine::Component*, double delay, std::function<void()> action) {
    auto* engine = engine::Engine::Current();
    // Without a current engine or with an empty action, the call is dropped silently.
    if (!engine || !action) return;
    // Released at once: nothing owns the call, so nothing can cancel it.
    engine->GetScheduler().After(delay, std::move(action)).Release();
}

// The line holds only the message, not the component's name.
void BehaviourExtensions::ImportantInfo(const engine::Component*, std::string_view message) {
    engine::Log::Info(engine::Format("<color=green>{0}</color>", message));
}

}  // namespace Common::Extensions
