#pragma once

#include "application/localization/LocalizedTextWithValue.h"
#include "engine/core/Ptr.h"
#include "engine/ui/Text.h"

namespace Tessary::UI {

// The four labels of one player's line on the statistics page: place, name, score and win/loss
// ratio (the last two keep their translated frame around the value). A value of weak handles.
struct PlayerStatisticsTextsReferences {
    engine::Ptr<engine::Text> playerPosition;
    engine::Ptr<engine::Text> playerName;
    engine::Ptr<Localization::LocalizedTextWithValue> score;
    engine::Ptr<Localization::LocalizedTextWithValue> winLoseRatio;
};

}  // namespace Tessary::UI
