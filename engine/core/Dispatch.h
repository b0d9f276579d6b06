#pragma once

#include <functional>
#include <string_view>

namespace engine {

// Every call from the engine into game code (component callbacks, scheduled work, posted work,
// input handlers) goes through Dispatch: exceptions are caught and logged as exception lines, and
// when the outermost callback returns, the work deferred to the end of a callback (synchronous
// scene loads) is applied. Returns false when the callback threw. Main thread only.
bool Dispatch(std::string_view where, const std::function<void()>& callback);

// Depth of nested Dispatch calls on the main thread (0 outside every callback).
int DispatchDepth();

// Installs the work run whenever the outermost callback returns (the engine sets this).
void SetCallbackBoundaryHook(std::function<void()> hook);

}  // namespace engine
