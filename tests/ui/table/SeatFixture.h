#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Sprites.h"
#include "engine/ui/DrawnSprites.h"
#include "engine/ui/Image.h"
#include "engine/ui/Widgets.h"
#include "foundation/database/records/TilesTable.h"
#include "gameplay/Prototype.h"
#include "server/data/Hand.h"
#include "server/data/Player.h"
#include "server/data/Tile.h"
#include "tests/support/EngineFixture.h"
#include "ui/table/HandView.h"
#include "ui/table/RoundOverView.h"
#include "ui/table/SeatTemplates.h"
#include "ui/table/TileView.h"
#include "ui/table/UserView.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport::seats {

using ::Server::Data::Hand;
using ::Server::Data::Player;
using ::Server::Data::Tile;
using Tessary::UI::HandView;
using Tessary::UI::SeatKind;
using Tessary::UI::TileView;
using Tessary::UI::UserView;

// A skin with a face for every tile, bottom pips first ("3|5" shows "Tile_1_35"), and a back.
inline std::shared_ptr<Data::Records::TilesTable> FullSkin() {
    auto skin = std::make_shared<Data::Records::TilesTable>();
    auto add = [&](const std::string& id, const std::string& sprite) {
        auto record = std::make_shared<Data::Records::TileRecord>();
        record->tileId = id;
        record->tileSprite = engine::Sprites::Get(sprite);
        skin->records->push_back(record);
    };
    for (int a = 0; a <= 6; ++a)
        for (int b = a; b <= 6; ++b) add(std::to_string(a) + "|" + std::to_string(b), engine::DrawnSprites::TileName(1, a, b));
    add("-1|-1", "TileBack_1");
    return skin;
}

inline std::shared_ptr<Tile> MakeTile(int t, int b, bool mine = true) {
    auto tile = std::make_shared<Tile>(t, b);
    tile->isMine = mine;
    return tile;
}

inline std::shared_ptr<Hand> MakeHand(const std::vector<std::pair<int, int>>& pips, bool mine = true) {
    auto hand = std::make_shared<Hand>();
    hand->tiles = std::make_shared<std::vector<std::shared_ptr<Tile>>>();
    for (auto [t, b] : pips) hand->tiles->push_back(MakeTile(t, b, mine));
    return hand;
}

inline std::shared_ptr<Player> MakePlayer(int id, const std::optional<std::string>& name, int team = -1, int score = 0,
                                          int memoryScore = 0) {
    auto player = std::make_shared<Player>();
    player->user = std::make_shared<::Server::Data::User>();
    player->user->id = id;
    player->user->userName = name;
    player->team = team;
    player->score = score;
    player->memoryScore = memoryScore;
    return player;
}

// The four seats of the table built from their templates and placed as the game scene places
// them, on a headless engine with a manual clock: a deal point in the middle of the screen and
// a round-over view whose container takes the tiles of an ended round.
class SeatFixture : public EngineFixture {
public:
    SeatFixture() {
        engine::DrawnSprites::Register();
        Tessary::Gameplay::Prototype::TargetTiles() = FullSkin();
        canvas = engine::Widgets::MakeCanvas("Canvas");
        auto* roundOver = engine::GameObject::Create("RoundOverView", canvas);
        roundOver->SetActive(false);
        parked = engine::GameObject::Create("SpawnContainer", roundOver);
        parked->SetActive(false);
        roundOver->AddComponent<Tessary::UI::RoundOverView>()->SpawnPositionContainer = engine::Ptr<engine::GameObject>(parked);
        roundOver->SetActive(true);
        dealPoint = engine::GameObject::Create("DealPoint", canvas);
        dealPoint->Transform().sizeDelta = {0, 0};
        for (SeatKind kind : {SeatKind::Bottom, SeatKind::Left, SeatKind::Top, SeatKind::Right}) {
            auto* object = engine::GameObject::Instantiate(Tessary::UI::SeatTemplates::Seat(kind), canvas);
            Tessary::UI::SeatTemplates::PlaceSeat(kind, *object);
            auto* seat = object->GetComponent<UserView>();
            seat->HandView()->spawnPos = engine::Ptr<engine::GameObject>(dealPoint);
            seats.push_back(seat);
        }
    }

    UserView* Seat(SeatKind kind) const { return seats[static_cast<std::size_t>(kind)]; }
    // The seat's hand, its seat shown (so that the hand lives) with nobody bound to it.
    HandView* HandOf(SeatKind kind) {
        UserView* seat = Seat(kind);
        seat->ObjectToHide()->SetActive(true);
        return seat->HandView();
    }
    static engine::GameObject* Row(HandView* hand) { return hand->GetgridLayoutGroup(); }
    // The live views of the row, in row order (after the parked ones and the leading child).
    static std::vector<TileView*> Live(HandView* hand) {
        std::vector<TileView*> out;
        auto children = Row(hand)->Children();
        for (std::size_t i = static_cast<std::size_t>(hand->SetTileCount) + 1; i < children.size(); ++i)
            out.push_back(children[i]->GetComponent<TileView>());
        return out;
    }
    static std::string Pips(const TileView* view) { return view && view->Tile() ? view->Tile()->ToString() : "-"; }
    static float Grey(const TileView* view) { return view->GetTileImage()->color.r; }

    void Run(double seconds) { Runner().RunSeconds(seconds); }
    // Runs frames until `seconds` of game time have passed since the engine started.
    void RunTo(double seconds) {
        while (engine::Time::Now() < seconds) Runner().Step();
    }
    void Frames(int frames) { Runner().RunFrames(frames); }
    LogCapture& Log() { return log; }

    engine::GameObject* canvas = nullptr;
    engine::GameObject* parked = nullptr;
    engine::GameObject* dealPoint = nullptr;
    std::vector<UserView*> seats;
};

}  // namespace testsupport::seats
