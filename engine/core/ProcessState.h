#pragma once

#include <functional>
#include <string>

namespace engine {

// Process-wide statics register a way back to their first-launch value here, so a test can start
// from a fresh process state with one call. Main thread only.
class ProcessState {
public:
    // Registers `reset` under `name`; a second registration under the same name replaces it.
    static void AddResetHook(const std::string& name, std::function<void()> reset);
    // Runs every registered hook, in registration order.
    static void Reset();
};

}  // namespace engine
