#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/ui/Text.h"

#include <string>

namespace Tessary::Application {

// The one line of diagnostic text of development builds, drawn at the top of the screen above
// everything else. Other parts of the client append to the text. The component owns a canvas
// of its own on its object and a label below it, and refreshes both every frame (the screen's
// size may change). A scene component; main thread only.
class DebugGUI : public engine::Component {
public:
    // Above every other canvas of the program.
    static constexpr int SORTING_ORDER = 30000;

    // The text, initially "log: ".
    static std::string& DebugGUIText();

    // A new object kept across scene loads holding the debug text.
    static DebugGUI* Create();

    // The label it draws with (null before it is created).
    engine::Text* Label() const { return label.Get(); }

protected:
    void OnCreated() override;
    void OnUpdate() override;

private:
    // Sets the label's text and its strip: the screen's width, 2% of its height (in whole pixels),
    // the font as tall as the strip.
    void Refresh();

    engine::Ptr<engine::Text> label;
};

}  // namespace Tessary::Application
