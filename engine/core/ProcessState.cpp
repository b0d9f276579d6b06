/*
 * Keeps named reset callbacks in a vector; replacing one keeps its original place in the order.
 */
#include "engine/core/ProcessState.h"

#include <utility>
#include <vector>

namespace engine {
namespace {

std::vector<std::pair<std::string, std::function<void()>>>& Hooks() {
    static std::vector<std::pair<std::string, std::function<void()>>> hooks;
    return hooks;
}

}  // namespace

void ProcessState::AddResetHook(const std::string& name, std::function<void()> reset) {
    for (auto& [existing, hook] : Hooks()) {
        if (existing == name) {
            hook = std::move(reset);
            return;
        }
    }
    Hooks().emplace_back(name, std::move(reset));
}

void ProcessState::Reset() {
    // Runs over a copy, so a hook may register others without invalidating the loop.
    auto hooks = Hooks();
    for (auto& [name, hook] : hooks) hook();
}

}  // namespace engine
