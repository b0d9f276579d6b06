#pragma once

#include <string>

namespace Tessary::Application {

// The one line of diagnostic text of development builds. Other parts of the client append to it;
// the on-screen drawing is the developer tools' own. Process-wide; main thread only.
class DebugGUI {
public:
    // The text, initially "log: ".
    static std::string& DebugGUIText();
};

}  // namespace Tessary::Application
