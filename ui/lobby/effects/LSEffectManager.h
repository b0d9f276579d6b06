#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ptr.h"
#include "engine/core/Routine.h"
#include "ui/lobby/effects/LSEffecNode.h"
#include "ui/lobby/effects/StartNode.h"

#include <vector>

// The driver of the menu's tile wave: every TimerForNextStageSecond seconds a stage turns every
// tile half a turn, starting at the start nodes and spreading through the neighbour lists; the
// stages alternate between turning the tiles away from their first rotation and back. At its first
// run it checks the neighbour lists: a loop that would pass the turn around without end (more
// than a step back to the caller) is refused with a warning, and then no wave runs. Names the
// nodes it does not own; its routines end with it. Main thread only.
class LSEffectManager : public engine::Component {
public:
    // Stages run while true; set when the manager first runs (and the lists hold no loop).
    bool EnableEffect = false;
    float TimerForNextStageSecond = 5.0f;
    // Which way the next stage turns.
    bool FirstStage = false;
    float NextStageTimer = 0.0f;
    // The speed given to every node; 0 keeps the tiles still.
    float DominoSpeedRotation = 0.0f;
    // The delay given to every node.
    float DelayBetweenDominoNeighbour = 0.1f;
    // Its children that carry a node are the wave's nodes.
    engine::Ptr<engine::GameObject> Parent;
    std::vector<engine::Ptr<LSEffecNode>> Nodes;
    std::vector<StartNode> StartNodes;

    // Whether a turn passed on from `nodes` through the neighbour lists, never straight back to
    // its caller, could come round again forever.
    static bool PassesOnWithoutEnd(const std::vector<engine::Ptr<LSEffecNode>>& nodes);

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void StartStage();
    engine::Routine FlowAfter(float delay, engine::Ptr<LSEffecNode> node);
};
