/*
 * Holds the prefix in a function-local static and hands out a reference to it, so settings can
 * assign it; the first call registers a reset hook.
 */
#include "application/advertisement/ProductIds.h"

#include "engine/core/ProcessState.h"

namespace Tessary::Application {
namespace {
constexpr const char* DEFAULT_PREFIX = "com.tessary.dominoes.";
}

std::string& ProductIds::Prefix() {
    static std::string prefix = DEFAULT_PREFIX;
    static const bool hooked = [] {
        engine::ProcessState::AddResetHook("ProductIds.Prefix", [] { prefix = DEFAULT_PREFIX; });
        return true;
    }();
    (void)hooked;
    return prefix;
}

}  // namespace Tessary::Application
