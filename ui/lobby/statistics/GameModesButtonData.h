#pragma once

#include "application/localization/LocalizedText.h"
#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/core/Signal.h"
#include "engine/ui/Button.h"
#include "server/data/FilterType.h"

namespace Tessary::UI {

// One button of the statistics page's mode picker: its mode and its translated label. A click
// raises OnClick with both. Owned by its GameObject; main thread only.
class GameModesButtonData : public engine::Component {
public:
    engine::Signal<::Server::Data::FilterType, Localization::LocalizedText*> OnClick;

    // Scene references and the mode.
    engine::Ptr<engine::Button> gameModeButton;
    engine::Ptr<Localization::LocalizedText> gameModeText;
    ::Server::Data::FilterType filter = ::Server::Data::FilterType::Type_101_2p;

    void OnButtonClick() { OnClick.Raise(filter, gameModeText.Get()); }

protected:
    void OnCreated() override;

private:
    engine::ScopedConnection clicked;
};

}  // namespace Tessary::UI
