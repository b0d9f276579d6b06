// The menu's tile wave on a manual clock: when its stages start, how the turn spreads through the
// neighbour lists, where each tile comes to rest, and the lists it refuses.
#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"
#include "tests/support/EngineFixture.h"
#include "ui/lobby/effects/LSEffectManager.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <functional>
#include <map>
#include <set>

namespace {

using engine::GameObject;

// Lists by node index: node i passes the turn on to the nodes in links[i].
using Links = std::vector<std::vector<int>>;

// Steps the tile wave at a fixed frame length and checks when tiles start, which way they turn and
// where they rest. Build creates the tiles, links them by index and adds the manager, and Frame
// advances the runner and the counter together, so frame * FRAME is the elapsed time. The first
// frame collects the tiles and checks their lists, and the second starts the first stage, which is
// why many tests begin with two frames. Line links each tile with the ones beside it: Line(3)
// gives {1}, {0, 2}, {1}, and Line(1) a single empty list.
Links Line(int count) {
    Links links(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        if (i > 0) links[static_cast<std::size_t>(i)].push_back(i - 1);
        if (i + 1 < count) links[static_cast<std::size_t>(i)].push_back(i + 1);
    }
    return links;
}

class TileWave : public testsupport::EngineFixture {
protected:
    // Seconds per frame. The time tolerances below are given in parts or multiples of it, because
    // a wait can end only on a frame.
    static constexpr double FRAME = 0.02;

    // Nodes under one parent with the given lists, each first turned by `angle` degrees, and the
    // manager with its start nodes (index, delay).
    void Build(const Links& links, const std::vector<std::pair<int, float>>& starts, float speed = 600, float angle = 10) {
        GameObject* canvas = engine::Widgets::MakeCanvas("Canvas");
        GameObject::Instantiate(engine::Prefab{"Wave",
                                               [&](GameObject& root) {
                                                   for (std::size_t i = 0; i < links.size(); ++i) {
                                                       GameObject* tile = GameObject::Create("Tile" + std::to_string(i), &root);
                                                       // Set before the node is added, so the angle is in
                                                       // place when the node takes its first rotation from
                                                       // the tile.
                                                       tile->Transform().localRotation = angle;
                                                       nodes.push_back(tile->AddComponent<LSEffecNode>());
                                                   }
                                                   // A child without a node is not part of the wave.
                                                   GameObject::Create("Title", &root);
                                                   // Linking needs a second loop, because a list may
                                                   // name a tile with a higher index: in Line(3) tile 0
                                                   // already points to tile 1.
                                                   for (std::size_t i = 0; i < links.size(); ++i)
                                                       for (int to : links[i])
                                                           nodes[i]->Neighbours.emplace_back(nodes[static_cast<std::size_t>(to)]);
                                                   // Added after the tiles exist and are linked, since
                                                   // it works on the children of Parent and their
                                                   // lists.
                                                   manager = root.AddComponent<LSEffectManager>();
                                                   manager->Parent = engine::Ptr<GameObject>(&root);
                                                   manager->DominoSpeedRotation = speed;
                                                   for (auto [index, delay] : starts)
                                                       manager->StartNodes.push_back(
                                                           StartNode{delay, engine::Ptr<LSEffecNode>(nodes[static_cast<std::size_t>(index)])});
                                               }},
                                canvas);
    }
    // Counts after the step, so during the checks frame is the number of frames that have fully
    // run.
    void Frame() {
        Runner().Step(FRAME);
        ++frame;
    }
    static float Angle(const LSEffecNode& node) { return LSEffecNode::ZDegrees(node.CurrentRotation()); }
    // For unit quaternions the dot product is the cosine of half the angle between them, and q and
    // -q are the same rotation, hence the absolute value. The limit lets through a difference of
    // about 0.16 degrees.
    static bool At(const LSEffecNode& node, const glm::quat& target) {
        return std::abs(glm::dot(node.CurrentRotation(), target)) > 0.999999f;
    }

    // Build appends in index order and never clears, so a test calls it once and can use a tile's
    // index here. The pointers own nothing.
    std::vector<LSEffecNode*> nodes;
    LSEffectManager* manager = nullptr;
    int frame = 0;
};

// Waiting is observed through isEnabled and the start of a stage through FirstStage, which flips
// each time.
TEST_F(TileWave, TheFirstStageStartsOnTheSecondFrameAndTheNextEveryFiveSeconds) {
    Build(Line(3), {{1, 0.0f}});
    Frame();
    EXPECT_EQ(manager->Nodes.size(), 3u) << "the children with a node, in child order";
    EXPECT_TRUE(manager->EnableEffect);
    for (auto* node : nodes) {
        EXPECT_TRUE(At(*node, node->SecondRotation)) << "the first run rests every tile on its second rotation";
        EXPECT_FALSE(node->isEnabled);
    }
    EXPECT_FALSE(manager->FirstStage);
    Frame();
    EXPECT_TRUE(manager->FirstStage) << "a stage on frame 2";
    for (auto* node : nodes) {
        EXPECT_TRUE(At(*node, node->FirstRotation)) << "a stage first rests every tile on the rotation it turns away from";
        EXPECT_FALSE(node->RotToFirstRotation) << "the first stage turns away from the first rotation";
    }
    EXPECT_FALSE(nodes[1]->isEnabled) << "a start delay of 0 still waits for the next frame";
    Frame();
    EXPECT_TRUE(nodes[1]->isEnabled) << "its start node turns";

    // The stages then come TimerForNextStageSecond apart, each turning the other way.
    std::vector<double> stages{2 * FRAME};
    bool last = manager->FirstStage;
    // 1200 frames are 24 seconds. With a stage every 5.02 seconds that adds four changes to the
    // first entry, one more than the check below needs.
    for (int i = 0; i < 1200; ++i) {
        Frame();
        if (manager->FirstStage != last) {
            stages.push_back(frame * FRAME);
            last = manager->FirstStage;
        }
    }
    ASSERT_GE(stages.size(), 4u);
    // The expected gap is 5.02 seconds, or 251 frames. Half a frame of tolerance rules out 250 and
    // 252.
    for (std::size_t i = 1; i < stages.size(); ++i) EXPECT_NEAR(stages[i] - stages[i - 1], 5.0 + FRAME, FRAME / 2) << i;
}

// The waits are chosen to end between stages: 200 frames are 4 seconds and 240 are 4.8, both
// shorter than the 5.02 seconds from one stage to the next. A longer wait would catch the tiles
// after the next reset.
TEST_F(TileWave, StagesAlternateBetweenTheTwoRotations) {
    Build(Line(5), {{2, 0.0f}});
    Frame();
    Frame();
    // Well before the next stage every tile has turned half a turn and rests there.
    for (int i = 0; i < 200; ++i) Frame();
    for (auto* node : nodes) {
        EXPECT_TRUE(At(*node, node->SecondRotation)) << Angle(*node);
        EXPECT_FALSE(node->isEnabled);
        EXPECT_TRUE(node->RotToFirstRotation);
    }
    // The second stage starts from the second rotation and goes back to the first.
    while (manager->FirstStage) Frame();
    for (auto* node : nodes) EXPECT_TRUE(node->RotToFirstRotation);
    for (int i = 0; i < 240; ++i) Frame();
    for (auto* node : nodes) {
        EXPECT_TRUE(At(*node, node->FirstRotation)) << Angle(*node);
        // The first rotation must still be the 10 degrees given by Build after a turn there and
        // back, so it does not drift from stage to stage.
        EXPECT_FLOAT_EQ(node->FirstRotation.w, glm::angleAxis(glm::radians(10.0f), glm::vec3(0, 0, 1)).w);
    }
}

TEST_F(TileWave, TheTurnSpreadsToTheNeighboursATenthOfASecondApartAndNeverBack) {
    Build(Line(7), {{3, 0.0f}});
    // Keeps the first time each tile is seen turning. The 80 frames end at 1.6 seconds, well
    // before the second stage, so all the times belong to one wave.
    std::map<int, double> started;
    for (int i = 0; i < 80; ++i) {
        Frame();
        for (std::size_t n = 0; n < nodes.size(); ++n)
            if (nodes[n]->isEnabled && !started.count(static_cast<int>(n))) started[static_cast<int>(n)] = frame * FRAME;
    }
    ASSERT_EQ(started.size(), 7u);
    EXPECT_NEAR(started.at(3), 3 * FRAME, 1e-9) << "the start node, on the frame after the stage";
    // A tile turns once it has waited its own delay after the call, and calls its neighbours then:
    // the start's neighbours turn two delays after it, the next ones a delay apart. A wait ends on
    // the first frame at or after its time.
    auto gap = [&](int from, int to) { return started.at(to) - started.at(from); };
    // Walks outwards from tile 3 on each side, so side -1 compares 2 with 1 and 1 with 0, and side
    // 1 compares 4 with 5 and 5 with 6.
    for (int side : {-1, 1}) {
        EXPECT_GE(gap(3, 3 + side), 0.2 - 1e-9);
        // Two waits lie between the start and its neighbours, and each can overrun by up to a
        // frame. Further out there is one wait, so one frame is allowed. The tiny extra term
        // absorbs rounding in the sums.
        EXPECT_LE(gap(3, 3 + side), 0.2 + 2 * FRAME + 1e-9);
        for (int n = 3 + side; n + side >= 0 && n + side < 7; n += side) {
            EXPECT_GE(gap(n, n + side), 0.1 - 1e-9) << "tile " << n + side;
            EXPECT_LE(gap(n, n + side), 0.1 + FRAME + 1e-9) << "tile " << n + side;
        }
    }
    // Each was passed the turn by the tile on the side of the start, never by one further out.
    for (int n = 0; n < 7; ++n) {
        LSEffecNode* caller = nodes[static_cast<std::size_t>(n)]->Caller.Get();
        if (n == 3) {
            EXPECT_EQ(caller, nullptr) << "the start node is nobody's neighbour call";
        } else {
            // The caller lies one step nearer to tile 3: tile 0 was called by tile 1, and tile 5
            // by tile 4.
            EXPECT_EQ(caller, nodes[static_cast<std::size_t>(n < 3 ? n + 1 : n - 1)]) << n;
        }
    }
}

// A single tile without neighbours, at half the default speed, so its delay, turn and rest can be
// watched one after the other. The counters in the loops merely keep a tile that never starts or
// stops from hanging the test.
TEST_F(TileWave, ATileStopsWhereItsTurnEndsAndWaits) {
    Build(Line(1), {{0, 0.25f}}, 300);
    Frame();
    Frame();
    EXPECT_FALSE(nodes[0]->isEnabled) << "its stage's delay";
    int frames = 0;
    while (!nodes[0]->isEnabled && frames++ < 100) Frame();
    // The stage starts at 0.04 seconds and the delay ends at 0.29, so the first frame that can see
    // it is at 0.30. The tolerance is slightly more than one frame.
    EXPECT_NEAR(frame * FRAME, 2 * FRAME + 0.25, FRAME * 1.01);
    float before = Angle(*nodes[0]);
    Frame();
    EXPECT_NE(Angle(*nodes[0]), before) << "turning";
    int turning = 0;
    while (nodes[0]->isEnabled && turning++ < 2000) Frame();
    EXPECT_TRUE(At(*nodes[0], nodes[0]->SecondRotation)) << Angle(*nodes[0]);
    EXPECT_TRUE(nodes[0]->RotToFirstRotation) << "it goes back at the next stage";
    float rest = Angle(*nodes[0]);
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_FLOAT_EQ(Angle(*nodes[0]), rest) << "it waits, still";
}

// No frame is run here, so what is checked comes from ReSetParams itself. True rests the tile on
// its first rotation, 30 degrees, and false on the second, 210, and the direction flag then points
// to the other one.
TEST_F(TileWave, AResetSnapsToEitherRotationReadyToTurnToTheOther) {
    Build(Line(1), {}, 0, 30);
    LSEffecNode& node = *nodes[0];
    node.ReSetParams(5, 0.3f, true);
    EXPECT_NEAR(Angle(node), 30.0f, 1e-3);
    EXPECT_FALSE(node.RotToFirstRotation);
    EXPECT_FALSE(node.isEnabled);
    EXPECT_FLOAT_EQ(node.RotationSpeed, 5);
    EXPECT_FLOAT_EQ(node.callDelay, 0.3f);
    EXPECT_NEAR(node.Transform().localRotation, 30.0f, 1e-3);
    node.ReSetParams(5, 0.3f, false);
    // Half a turn on from 30 degrees may be read as 210 or as -150. Adding 360 and taking the
    // remainder brings both to 210.
    EXPECT_NEAR(std::fmod(Angle(node) + 360.0f, 360.0f), 210.0f, 1e-3) << "half a turn on";
    EXPECT_TRUE(node.RotToFirstRotation);
}

TEST_F(TileWave, ListsThatPassTheTurnRoundWithoutEndAreRefused) {
    struct Case {
        const char* name;
        Links links;
        bool endless;
    };
    // Passing back to the caller does not count as endless, so lines and stars are accepted, and
    // so are a tile in its own list and two routes that end in one tile. A ring such as 0, 1, 2, 0
    // comes back by another way and is refused. In the last row the loop 2, 3, 4 does not contain
    // tile 0, so looking for a return to the start alone would not find it.
    const Case cases[] = {
        {"a line, both ways", Line(6), false},
        {"two tiles, both ways", {{1}, {0}}, false},
        {"a star", {{1, 2, 3}, {0}, {0}, {0}}, false},
        {"two ways to one tile", {{1, 2}, {3}, {3}, {}}, false},
        {"a tile in its own list", {{0, 1}, {0}}, false},
        {"a ring one way", {{1}, {2}, {0}}, true},
        {"a triangle both ways", {{1, 2}, {0, 2}, {0, 1}}, true},
        {"a square both ways", {{1, 3}, {0, 2}, {1, 3}, {2, 0}}, true},
        {"a loop beside the start", {{1}, {0, 2}, {1, 3, 4}, {2, 4}, {3, 2}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* root = GameObject::Create("Case");
        std::vector<LSEffecNode*> made;
        for (std::size_t i = 0; i < c.links.size(); ++i)
            made.push_back(GameObject::Create("N" + std::to_string(i), root)->AddComponent<LSEffecNode>());
        for (std::size_t i = 0; i < c.links.size(); ++i)
            for (int to : c.links[i]) made[i]->Neighbours.emplace_back(made[static_cast<std::size_t>(to)]);
        // The check takes handles and is static, so these rows need no manager and no frames.
        std::vector<engine::Ptr<LSEffecNode>> handles(made.begin(), made.end());
        EXPECT_EQ(LSEffectManager::PassesOnWithoutEnd(handles), c.endless);
        GameObject::DestroyImmediate(root);
    }
}

TEST_F(TileWave, AWaveWithALoopIsOffWithAWarningAndTheTilesStayAsTheyAre) {
    Build({{1, 2}, {0, 2}, {0, 1}}, {{0, 0.0f}});
    // 300 frames are 6 seconds, past the times at which the first two stages would begin. A
    // warning repeated per frame or per stage would therefore raise the count above 1.
    for (int i = 0; i < 300; ++i) Frame();
    EXPECT_FALSE(manager->EnableEffect);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "loop"), 1);
    EXPECT_EQ(log.Errors(), 0);
    for (auto* node : nodes) {
        EXPECT_FALSE(node->isEnabled);
        // Still the angle from Build. With the effect on, the first frame would have put the tiles
        // on their second rotation, half a turn away.
        EXPECT_NEAR(Angle(*node), 10.0f, 1e-3);
    }
}

}  // namespace
