#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ptr.h"
#include "engine/core/Signal.h"
#include "foundation/gui/BaseViewer.h"
#include "gameplay/GameTypes.h"
#include "server/data/RoomData.h"
#include "ui/lobby/options/GameTypeOptionsView.h"
#include "ui/lobby/options/PlayersOptionsView.h"

#include <memory>

namespace Tessary::UI {

// The single-player set-up: the game type, then the number of players, which submits a new public
// room without a bet (forceCreate true). Keeps one RoomData for its whole life, so a field no step
// sets keeps what it had. Owned by its GameObject; main thread only.
class SingleplayerSettingsView : public Common::GUI::BaseViewer {
public:
    // The room to join and whether the server must create it.
    engine::Signal<const std::shared_ptr<::Server::Data::RoomData>&, bool> Submitted;
    engine::Ptr<GameTypeOptionsView> gameTypeOptionsView;
    engine::Ptr<PlayersOptionsView> playersOptionsView;
    engine::Ptr<engine::GameObject> optionsBackground;

    // Hidden when the interface registers it.
    SingleplayerSettingsView() { hideOnAwake = true; }

    // Resets the room to the single-player defaults and opens the game-type picker.
    void Show() override;
    void Hide() override;

    const std::shared_ptr<::Server::Data::RoomData>& Room() const { return roomData; }

private:
    void OnGameTypeSelected(Gameplay::GameTypes gameType, bool forceUpdate);
    void OnPlayersAmountSelected(int playersAmount, bool forceUpdate);

    const std::shared_ptr<::Server::Data::RoomData> roomData = std::make_shared<::Server::Data::RoomData>();
    engine::ScopedConnection gameTypeChosen;
    engine::ScopedConnection playersChosen;
};

}  // namespace Tessary::UI
