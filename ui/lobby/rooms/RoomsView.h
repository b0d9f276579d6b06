#pragma once

#include "engine/core/Prefab.h"
#include "engine/core/Ptr.h"
#include "engine/core/Signal.h"
#include "foundation/gui/BaseTargetViewer.h"
#include "server/data/RoomData.h"
#include "server/data/RoomsData.h"
#include "ui/lobby/rooms/RoomView.h"

#include <memory>
#include <vector>

namespace Tessary::UI {

// The player's private rooms as the server lists them, one row each: the scene's first row, then
// copies of the row prefab made as the lists grow, under the same parent (a vertical layout).
// Rows beyond the list stay hidden. Owns nothing but its rows' handles; main thread only.
class RoomsView : public Common::GUI::BaseTargetViewer<std::shared_ptr<::Server::Data::RoomsData>> {
public:
    // A listed room was chosen (joined, not created).
    engine::Signal<const std::shared_ptr<::Server::Data::RoomData>&, bool> RoomChoosen;
    // The scene's first row, and the template of the rows made after it.
    engine::Ptr<RoomView> roomViewTemplete;
    engine::Prefab roomViewPrefab;

    using BaseTargetViewer::Show;
    // Shows one row per room (none for a null list).
    void Show(std::shared_ptr<::Server::Data::RoomsData> rooms) override;

    // The rows made so far, the scene's first.
    const std::vector<engine::Ptr<RoomView>>& Rows() const { return roomViewers; }

protected:
    void OnCreated() override;

private:
    void OnRoomClicked(const std::shared_ptr<::Server::Data::RoomData>& room);
    RoomView* MakeRow();

    std::vector<engine::Ptr<RoomView>> roomViewers;
    std::vector<engine::ScopedConnection> rowClicks;
};

}  // namespace Tessary::UI
