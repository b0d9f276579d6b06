#pragma once

#include "application/localization/LocalizedTextWithValue.h"
#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Tessary::UI {

// One row of the player's last games: the game's number, the points it brought and an icon tinted
// for a win or a loss. Owned by its GameObject; main thread only.
class GamePointsTextReferences : public engine::Component {
public:
    engine::Ptr<Localization::LocalizedTextWithValue> gameID;
    engine::Ptr<engine::Text> scoreCount;
    engine::Ptr<engine::Image> winStateIcon;
};

}  // namespace Tessary::UI
