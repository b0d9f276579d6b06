#pragma once

#include "engine/render/Color.h"
#include "engine/tween/Tween.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <functional>

namespace engine {

class GameObject;
class Graphic;

// Starts tweens of scene objects: each call starts one tween over `duration` seconds of game
// time from the target's values when the tween starts (after its delay) to the values given,
// eased OutQuad unless set otherwise, and returns its handle for settings. The tween ends when
// it completes, when it is killed, or when its target is destroyed (then without completing).
// Positions are canvas units (world: the canvas, local: the parent's space, anchored: the
// anchored position); z is the object's depth. Rotations are degrees and take the shorter arc.
// Main thread only; needs a running engine.
class Tweens {
public:
    // World position (x, y and the depth z).
    static Tween Move(GameObject& target, glm::vec3 world, double duration);
    static Tween MoveX(GameObject& target, float worldX, double duration);
    static Tween MoveY(GameObject& target, float worldY, double duration);
    // Position in the parent's space (x, y and the depth z).
    static Tween LocalMove(GameObject& target, glm::vec3 local, double duration);
    static Tween AnchorPos(GameObject& target, glm::vec2 anchored, double duration);
    static Tween AnchorPosX(GameObject& target, float anchoredX, double duration);
    static Tween AnchorPosY(GameObject& target, float anchoredY, double duration);
    static Tween Scale(GameObject& target, glm::vec3 scale, double duration);
    // World rotation, turning the shorter way.
    static Tween Rotate(GameObject& target, float worldDegrees, double duration);
    // Local rotation, turning the shorter way.
    static Tween LocalRotate(GameObject& target, float degrees, double duration);
    // The rectangle's size (its size delta).
    static Tween Size(GameObject& target, glm::vec2 size, double duration);
    static Tween ColorTo(Graphic& target, Color color, double duration);
    static Tween Fade(Graphic& target, float alpha, double duration);

    // Shakes: the value swings to either side of where it starts, up to `strength` per axis,
    // `vibrato` swings a second, each swing's size drawn at random (`randomness` 0 to 180: from
    // always full to anywhere between nothing and full), dying down towards the end when
    // `fadeOut`, and ends where it started. Each axis draws its own swings (full randomness).
    static Tween ShakeScale(GameObject& target, double duration, glm::vec3 strength, int vibrato = 10,
                            float randomness = 90, bool fadeOut = true);
    static Tween ShakePosition(GameObject& target, double duration, glm::vec3 strength, int vibrato = 10,
                               float randomness = 90, bool fadeOut = true);
    static Tween ShakeRotation(GameObject& target, double duration, float strength, int vibrato = 10,
                               float randomness = 90, bool fadeOut = true);

    // A plain value from `from` to `to`, written through `set`; `owner` (optional) ends it when
    // destroyed.
    static Tween Value(float from, float to, double duration, std::function<void(float)> set,
                       const Object* owner = nullptr);
};

}  // namespace engine
