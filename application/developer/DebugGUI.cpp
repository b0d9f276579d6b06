#include "application/developer/DebugGUI.h"

#include "engine/core/ProcessState.h"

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

}  // namespace Tessary::Application
