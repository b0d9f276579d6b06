#pragma once

#include "engine/core/Ptr.h"
#include "ui/lobby/effects/LSEffecNode.h"

// Where a stage of the tile wave begins, and how long after the stage's start. A value.
struct StartNode {
    float startDelay = 0.0f;
    engine::Ptr<LSEffecNode> node;
};
