/*
 * Runs callbacks under Log::Guard and, once the outermost one has ended, the boundary hook.
 */
#include "engine/Dispatch.h"

#include "engine/Log.h"

namespace engine {
namespace {

int depth = 0;

std::function<void()>& BoundaryHook() {
    static std::function<void()> hook;
    return hook;
}

}  // namespace

bool Dispatch(std::string_view where, const std::function<void()>& callback) {
    ++depth;
    bool ok = Log::Guard(where, callback);
    --depth;
    if (depth == 0 && BoundaryHook()) {
        // Raised again so that a Dispatch made inside the hook ends at depth 1 and does not start
        // the hook once more.
        ++depth;
        Log::Guard("callback boundary", BoundaryHook());
        --depth;
    }
    return ok;
}

int DispatchDepth() { return depth; }

void SetCallbackBoundaryHook(std::function<void()> hook) { BoundaryHook() = std::move(hook); }

}  // namespace engine
