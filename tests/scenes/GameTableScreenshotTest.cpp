// A table in mid-round with ghosts at every open end, for both game types, drawn at three window
// shapes: screenshots to look at, and scene dumps read back to check what is drawn.
#include "engine/core/Screen.h"
#include "engine/runtime/SceneDump.h"
#include "engine/runtime/Screenshot.h"
#include "foundation/container/ContainerManager.h"
#include "gameplay/Prototype.h"
#include "platform/files/Files.h"
#include "scenes/SceneRegistry.h"
#include "server/data/Tile.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/RecordingServer.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/table/TableFixture.h"
#include "ui/table/TableView.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Container::ContainerManager;
using nlohmann::json;
using Tessary::Gameplay::Prototype;
using Tessary::UI::TableView;

// One test case. The named fixture must hold at least laid + 4 steps, since Lay reads that many.
struct Round {
    const char* fixture;
    const char* name;
    std::size_t laid;  // steps on the table; the next four lie as ghosts, one at each end
};

glm::vec2 Point(const json& p) { return {p[0].get<float>(), p[1].get<float>()}; }

// The objects of the dump, depth first.
void Collect(const json& object, std::vector<const json*>& out) {
    // The list holds pointers into the parsed dump, so the dump must outlive it and stay
    // unchanged. Parents come before their children.
    out.push_back(&object);
    for (const auto& child : object["children"]) Collect(child, out);
}

// Returns the first match in depth-first order, or null, so of several objects with one name only
// the earliest is seen.
const json* Find(const std::vector<const json*>& objects, const std::string& name) {
    for (const json* o : objects)
        if ((*o)["name"] == name) return o;
    return nullptr;
}

bool Has(const json& object, const std::string& component) {
    const auto& list = object["components"];
    return std::find(list.begin(), list.end(), component) != list.end();
}

// One drawn tile: its box, whether it is a ghost, and where each half's value lies.
struct DrawnTile {
    glm::vec2 min, max;
    bool ghost = false;
    glm::vec2 upHalf, downHalf;
    int up = 0, down = 0;
    float scale = 0;
};

// Expects the dump's nesting for a tile: the image is the first child of the tile's first child.
// The box comes from the tile's corners and the halves from the image's.
DrawnTile Read(const json& tile) {
    DrawnTile drawn;
    // The box grows from the first corner over all of them, so it is right for a turned tile too,
    // whichever corner is lowest.
    drawn.min = drawn.max = Point(tile["corners"][0]);
    for (const auto& c : tile["corners"]) {
        drawn.min = glm::min(drawn.min, Point(c));
        drawn.max = glm::max(drawn.max, Point(c));
    }
    const json& image = tile["children"][0]["children"][0];
    std::string sprite = image["sprite"];  // "Tile_<set>_<up><down>", upright: up in the top half
    // The last two characters are the values: a name ending in "62" gives up 6 and down 2.
    drawn.up = sprite[sprite.size() - 2] - '0';
    drawn.down = sprite[sprite.size() - 1] - '0';
    // A threshold rather than an exact shade: red below 0.75 counts as greyed.
    drawn.ghost = image["color"][0].get<float>() < 0.75f;
    const auto& c = image["corners"];
    // The corners follow the image, with 1 and 2 on its top edge, so the halves stay right when
    // the tile is turned. Each half's point lies midway between the centre and its edge. With
    // corners (0,0), (0,80), (40,80), (40,0) the centre is (20,40), upHalf is (20,60) and downHalf
    // is (20,20).
    glm::vec2 centre = (Point(c[0]) + Point(c[1]) + Point(c[2]) + Point(c[3])) / 4.0f;
    drawn.upHalf = (centre + (Point(c[1]) + Point(c[2])) / 2.0f) / 2.0f;
    drawn.downHalf = (centre + (Point(c[0]) + Point(c[3])) / 2.0f) / 2.0f;
    // The length of the top edge over 40, so an edge of 60 gives 1.5. It lets distances be judged
    // alike at every window shape.
    drawn.scale = glm::length(Point(c[2]) - Point(c[1])) / 40.0f;
    return drawn;
}

class GameTableShot : public testsupport::EngineFixture, public ::testing::WithParamInterface<Round> {
protected:
    // The server is registered before the scene loads, and the step after it lets the scene run a
    // frame before Lay asks for the controller.
    GameTableShot() {
        ContainerManager::Add<Tessary::Server::ServerBase>(server);
        scenes::RegisterScenes(Scenes());
        Scenes().LoadScene("Game");
        Runner().Step();
    }
    // The screen size is static and the test leaves it at its last shape, so it is put back for
    // the tests that follow.
    ~GameTableShot() override {
        engine::Screen::SetSize(1920, 1080);
        ContainerManager::Clear();
    }

    // Rebuilds the round's first steps on a table made as the round-start handlers make it, and
    // lays the next four steps' tiles as ghosts.
    TableView* Lay(const Round& round) {
        auto fixture = testsupport::table::LoadTableFixture(round.fixture);
        Prototype* controller = Prototype::prototype().Get();
        Prototype::GameType() = *fixture->gameType;
        auto* object = engine::GameObject::Instantiate(controller->tableTemplete, controller->tableRoot.Get());
        auto* table = object->GetComponent<TableView>();
        controller->SetTableView(engine::Ptr<TableView>(table));
        const auto& steps = *fixture->steps;
        // Steps are laid in the order they were played, because each tile is fitted to a line made
        // by the ones before it.
        for (std::size_t i = 0; i < round.laid; ++i) {
            // A fresh tile with only the two values is made, so nothing else stored on the
            // fixture's tile carries over.
            auto tile = std::make_shared<Server::Data::Tile>(steps[i]->finishStep->tile->T, steps[i]->finishStep->tile->B);
            tile->isMine = true;
            table->FitTile(tile, steps[i]->finishStep->side, false, steps[i]->finishStep->playerId, false,
                           steps[i]->finishStep->vertical);
        }
        std::vector<std::shared_ptr<Server::Data::Tile>> ghosts;
        // With 20 tiles laid, these are steps 20 to 23.
        for (std::size_t i = round.laid; i < round.laid + 4; ++i) {
            auto tile = std::make_shared<Server::Data::Tile>(steps[i]->finishStep->tile->T, steps[i]->finishStep->tile->B);
            tile->isMine = true;
            // Highlight receives only the tiles, so the side has to travel on the tile itself,
            // unlike FitTile, which takes it as an argument.
            tile->side = steps[i]->finishStep->side;
            ghosts.push_back(tile);
        }
        table->Highlight(ghosts);
        return table;
    }

    testsupport::TempDataFolder data;
    // Created by its initializer before the constructor body runs, which registers it.
    std::shared_ptr<testsupport::RecordingServer> server = std::make_shared<testsupport::RecordingServer>();
};

TEST_P(GameTableShot, EveryTileLiesInTheTableAreaApartFromTheOthersAndMatchesItsNeighbours) {
    const Round& round = GetParam();
    // The round is laid once, and the same table is then drawn at each shape, so the checks also
    // cover how it follows a resize.
    Lay(round);
    auto folder = std::filesystem::path(DOMINOES_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    for (glm::ivec2 size : {glm::ivec2(1920, 1080), glm::ivec2(1280, 1024), glm::ivec2(2560, 1080)}) {
        std::string shape = std::to_string(size.x) + "x" + std::to_string(size.y);
        SCOPED_TRACE(shape);
        engine::Screen::SetSize(size.x, size.y);
        // Runs a frame at the new size before the picture and the dump are taken.
        Runner().Step();
        std::string stem = std::string("game-table-") + round.name + "-" + shape;
        // The checks below read the dump back from disk, so a failed write ends the test here.
        ASSERT_TRUE(engine::Screenshot::Save(Engine(), folder / (stem + ".png")));
        ASSERT_TRUE(engine::SceneDump::Write(Engine(), folder / (stem + ".json")));

        // Must stay alive for the whole pass, as the collected objects point into it.
        json dump = json::parse(platform::Files::ReadAllText(folder / (stem + ".json")));
        EXPECT_EQ(dump["screen"], json::array({size.x, size.y}));
        std::vector<const json*> objects;
        for (const auto& scene : dump["scenes"])
            for (const auto& root : scene["roots"]) Collect(root, objects);
        const json* area = Find(objects, "TableArea");
        ASSERT_NE(area, nullptr);
        // Corners 0 and 2 are opposite, so they serve as the smallest and largest point of the
        // upright area.
        glm::vec2 areaMin = Point((*area)["corners"][0]), areaMax = Point((*area)["corners"][2]);

        std::vector<DrawnTile> tiles;
        // A tile counts only if both it and its first child are visible, since Read takes the
        // image from under that child.
        for (const json* o : objects)
            if (Has(*o, "TileView") && (*o)["visible"] && (*o)["children"][0]["visible"]) tiles.push_back(Read(*o));
        // 24 tiles for the first round and 19 for the second.
        ASSERT_EQ(tiles.size(), round.laid + 4);
        EXPECT_EQ(std::count_if(tiles.begin(), tiles.end(), [](const DrawnTile& t) { return t.ghost; }), 4) << "ghosts grey";
        // Counted so that the value check cannot pass by finding no neighbours at all: 24 tiles
        // need at least 23 pairs.
        int touchingPairs = 0;
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            const DrawnTile& a = tiles[i];
            // Half a unit of slack absorbs rounding at the edges.
            EXPECT_GE(a.min.x, areaMin.x - 0.5f) << i;
            EXPECT_GE(a.min.y, areaMin.y - 0.5f) << i;
            EXPECT_LE(a.max.x, areaMax.x + 0.5f) << i;
            EXPECT_LE(a.max.y, areaMax.y + 0.5f) << i;
            for (std::size_t j = i + 1; j < tiles.size(); ++j) {
                const DrawnTile& b = tiles[j];
                // Positive on an axis where the boxes share a stretch. Only both axes together
                // mean an overlap, so tiles that merely line up in a row or column pass.
                glm::vec2 overlap = glm::min(a.max, b.max) - glm::max(a.min, b.min);
                EXPECT_FALSE(overlap.x > 0.5f && overlap.y > 0.5f) << "tiles " << i << " and " << j << " overlap";
                // Halves that face each other across the gap between two tiles carry one value.
                float touching = 50.0f * a.scale;
                // For tiles of 40 by 80 at scale 1 the limit is 50. Halves meeting end to end are
                // 40 apart plus the gap and count, while diagonal ones, about 56.6 apart, do not.
                // Against a double lying crosswise, each of its halves is about 44.7 away plus the
                // gap's share, so both can count.
                for (auto [pa, va] : {std::pair{a.upHalf, a.up}, std::pair{a.downHalf, a.down}})
                    for (auto [pb, vb] : {std::pair{b.upHalf, b.up}, std::pair{b.downHalf, b.down}})
                        if (glm::length(pa - pb) < touching) {
                            ++touchingPairs;
                            EXPECT_EQ(va, vb) << "tiles " << i << " and " << j;
                        }
            }
        }
        // Each tile but the first touches the one it was laid against (a double with both halves).
        EXPECT_GE(touchingPairs, static_cast<int>(tiles.size()) - 1);
    }
}

// The round's name becomes part of the test name, where GoogleTest accepts only letters, digits
// and underscores, and also of the output file names, so it must be unique.
INSTANTIATE_TEST_SUITE_P(Rounds, GameTableShot,
                         ::testing::Values(Round{"domino101_round.json", "domino101", 20},
                                           Round{"telephone_round.json", "telephone", 15}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
