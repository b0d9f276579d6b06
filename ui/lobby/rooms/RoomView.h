#pragma once

#include "engine/core/Ptr.h"
#include "engine/core/Signal.h"
#include "engine/ui/Text.h"
#include "foundation/gui/BaseTargetViewer.h"
#include "server/data/RoomData.h"

#include <memory>

namespace Tessary::UI {

// One row of the player's rooms: its name, "id: <id>" and "password: <password>", a button that
// joins it and one that removes it on the server. Owned by its GameObject; main thread only.
class RoomView : public Common::GUI::BaseTargetViewer<std::shared_ptr<::Server::Data::RoomData>> {
public:
    // The row's room was chosen.
    engine::Signal<const std::shared_ptr<::Server::Data::RoomData>&> RoomClicked;
    engine::Ptr<engine::Text> roomName;
    engine::Ptr<engine::Text> roomId;
    engine::Ptr<engine::Text> roomPassword;

    using BaseTargetViewer::Show;
    void Show(std::shared_ptr<::Server::Data::RoomData> room) override;

    // Scene buttons: join the room; remove it (sends "removeRoom" with the bare room id) and hide
    // the row.
    void OnRoomClicked();
    void OnRemoveClicked();

    const std::shared_ptr<::Server::Data::RoomData>& Room() const { return Target; }
};

}  // namespace Tessary::UI
