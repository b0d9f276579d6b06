#include "engine/core/Dispatch.h"

#include "engine/core/Log.h"

namespace engine {
namespace {

int depth = 0;

// Holds one level of depth for as long as it lives, also when what runs inside throws.
struct DepthLevel {
    DepthLevel() { ++depth; }
    ~DepthLevel() { --depth; }
    DepthLevel(const DepthLevel&) = delete;
    DepthLevel& operator=(const DepthLevel&) = delete;
};

std::function<void()>& BoundaryHook() {
    static std::function<void()> hook;
    return hook;
}

}  // namespace

bool Dispatch(std::string_view where, const std::function<void()>& callback) {
    bool ok = false;
    {
        DepthLevel level;
        ok = Log::Guard(where, callback);
    }
    if (depth == 0 && BoundaryHook()) {
        DepthLevel level;
        Log::Guard("callback boundary", BoundaryHook());
    }
    return ok;
}

int DispatchDepth() { return depth; }

void SetCallbackBoundaryHook(std::function<void()> hook) { BoundaryHook() = std::move(hook); }

}  // namespace engine
