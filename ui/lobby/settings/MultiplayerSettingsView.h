#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ptr.h"
#include "engine/core/Signal.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "foundation/gui/BaseViewer.h"
#include "gameplay/GameTypes.h"
#include "server/data/RoomData.h"
#include "ui/lobby/options/ChooseTableView.h"
#include "ui/lobby/options/GameTypeOptionsView.h"
#include "ui/lobby/options/PlayersOptionsView.h"
#include "ui/lobby/settings/RoomSettingsView.h"

#include <memory>
#include <string>

namespace Tessary::UI {

// The multiplayer set-up. After the public/private choice it is either the public path (game
// type, players, then a coin table, which submits) or the private area: create a room of the type
// chosen in the dropdown, join one by password, or list the player's own rooms. The back button
// (and the back key) steps back one level and closes the panel at the top. Keeps one RoomData for
// its whole life, so a field a path does not set keeps what an earlier path left. Owned by its
// GameObject; main thread only.
class MultiplayerSettingsView : public Common::GUI::BaseViewer {
public:
    // The room to join and whether the server must create it.
    engine::Signal<const std::shared_ptr<::Server::Data::RoomData>&, bool> Submitted;

    // Scene references.
    engine::Ptr<RoomSettingsView> roomSettingsView;
    engine::Ptr<engine::Button> privateRoomButton;
    engine::Ptr<engine::Button> publicRoomButton;
    // The room types a private room may be created with; its options are the wire texts.
    engine::Ptr<engine::Dropdown> roomType;
    engine::Ptr<engine::GameObject> roomTypeButtonsRoot;
    engine::Ptr<engine::GameObject> publicOptionBackground;
    engine::Ptr<GameTypeOptionsView> gameTypeOptionsView;
    engine::Ptr<PlayersOptionsView> playersOptionsView;
    engine::Ptr<ChooseTableView> chooseTableView;
    engine::Ptr<engine::GameObject> privateRoomRoot;
    engine::Ptr<engine::GameObject> mainButtonsRoot;
    engine::Ptr<engine::GameObject> roomsViewRoot;
    engine::Ptr<engine::GameObject> joinRoomRoot;
    engine::Ptr<engine::InputField> privateRoomPasswordField;
    engine::Ptr<engine::GameObject> _privateRoomPlaceholder;
    engine::Ptr<engine::Text> headerText;

    // Back to the public/private choice with a fresh room (multiplayer, not public, no password).
    void Show() override;

    // Scene buttons.
    void OnPrivateRoomClicked();
    void OnPublicRoomClicked();
    void OnPublicRoomBackClicked();
    void OnSubmitButtonClicked();
    void OnCreateRoomButtonClicked();
    void OnJoinRoomButtonClicked();
    void OnMyRoomButtonClicked();
    void OnBackButtonClicked();

    // Shows the translation of `key` in the header (the key itself without one).
    void SetHeaderText(const std::string& key);

    const std::shared_ptr<::Server::Data::RoomData>& Room() const { return roomData; }
    bool ForceCreate() const { return forceCreate; }

protected:
    void OnUpdate() override;

private:
    void OnGameTypeSelected(Gameplay::GameTypes gameType, bool forceUpdate);
    void OnPlayersAmountSelected(int playersAmount, bool forceUpdate);
    void OnTableSelected(int betAmount, const std::string& type);
    std::string PasswordText() const;

    bool forceCreate = false;
    const std::shared_ptr<::Server::Data::RoomData> roomData = std::make_shared<::Server::Data::RoomData>();
    bool privateButtonClicked = false;
    bool publicButtonClicked = false;
    bool privateOptionButtonClicked = false;

    engine::ScopedConnection passwordChanged;
    bool passwordListened = false;
    engine::ScopedConnection gameTypeChosen;
    engine::ScopedConnection playersChosen;
    engine::ScopedConnection tableChosen;
};

}  // namespace Tessary::UI
