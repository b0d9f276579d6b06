/*
 * Empties the displayer's four events together, for showing and hiding alike.
 */
#include "foundation/gui/Displayer.h"

namespace Common::GUI {

void Displayer::Dispose() {
    displayTargetViewer.RemoveAll();
    displayViewer.RemoveAll();
    hided.RemoveAll();
    targetHided.RemoveAll();
}

}  // namespace Common::GUI
