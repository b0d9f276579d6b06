#pragma once

#include "engine/core/Ptr.h"
#include "engine/core/Signal.h"
#include "engine/ui/Text.h"
#include "foundation/gui/BaseViewer.h"
#include "server/data/FilterType.h"
#include "ui/lobby/statistics/GameModesButtonData.h"

#include <vector>

namespace Tessary::UI {

// The statistics page's mode picker: a list of mode buttons that opens over the page. Choosing
// one closes the list, puts the mode's label on the button that opens it and raises
// gameModeSelected. Owned by its GameObject; main thread only.
class GameModesView : public Common::GUI::BaseViewer {
public:
    engine::Signal<::Server::Data::FilterType> gameModeSelected;

    // The label of the chosen mode on the picker's button; with a LocalizedText on its object the
    // label follows later language changes too.
    engine::Ptr<engine::Text> gameModeButton;
    std::vector<engine::Ptr<GameModesButtonData>> buttonDatas;

    void OnButtonClick(::Server::Data::FilterType filter, Localization::LocalizedText* text);

protected:
    void OnCreated() override;

private:
    std::vector<engine::ScopedConnection> clicks;
};

}  // namespace Tessary::UI
