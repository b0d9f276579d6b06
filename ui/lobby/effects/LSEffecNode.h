#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/core/Routine.h"

#include <glm/gtc/quaternion.hpp>

#include <vector>

// One tile picture of the menu's tile wave. A stage of the wave turns it half a turn about the
// screen's axis, from FirstRotation to SecondRotation or back, easing in; after its delay it
// passes the turn on to its neighbours, except the one that passed it on. Its turning is driven
// by the wave's manager each frame; the routines that pass the turn on end with the node. Names
// the neighbours it does not own; main thread only.
class LSEffecNode : public engine::Component {
public:
    // Speed factor of the turn.
    float RotationSpeed = 0.0f;
    // The nodes the turn passes on to (scene setup).
    std::vector<engine::Ptr<LSEffecNode>> Neighbours;
    // The node is turning.
    bool isEnabled = false;
    // The rotation the object has when created, and that one turned half a turn further.
    glm::quat FirstRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat SecondRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Which of the two the node turns to next.
    bool RotToFirstRotation = true;
    // The node that passed the turn on last.
    engine::Ptr<LSEffecNode> Caller;
    // Seconds before the turn is passed on.
    float callDelay = 0.0f;

    // One frame of turning towards the next rotation; called by the manager every frame.
    void UpdateRotating();
    // The same as UpdateRotating.
    void UpdateByManager() { UpdateRotating(); }
    // Stops the node at one of its two rotations (the first when `firstRotation`), ready to turn to
    // the other, with the given speed and delay.
    void ReSetParams(float speed, float delay, bool firstRotation);
    // Starts the turn here (a stage's start node) and passes it on after the delay.
    void Flow();
    // The turn passed on by `caller`: passes it on after the delay, then turns.
    void NeigbourRecieve(LSEffecNode* caller);

    // The rotation the object shows now.
    const glm::quat& CurrentRotation() const { return rotation; }
    // The z angle in degrees of a rotation about the screen's axis.
    static float ZDegrees(const glm::quat& rotation);

protected:
    void OnCreated() override;

private:
    engine::Routine PassOn();
    void TurnTowards(const glm::quat& target, float factor, bool arrivedTurnsToFirst);
    void SetRotation(const glm::quat& value);

    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};
