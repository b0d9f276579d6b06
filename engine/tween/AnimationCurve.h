#pragma once

#include <vector>

namespace engine {

// One key of a curve: a value at a time, with the slopes the curve leaves and enters it with.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

// A keyframed curve of a value over time: cubic Hermite segments between the keys, flat before
// the first key and after the last. Scene data uses it for easings drawn by hand (progress over
// normalised time). An empty curve has no keys and reads 0 everywhere. A value type.
class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in any order; they are sorted by time.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // From (t0, v0) to (t1, v1) with flat ends (an ease in and out).
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    const std::vector<Keyframe>& Keys() const { return keys; }
    bool Empty() const { return keys.empty(); }
    // The value at `time`.
    float Evaluate(float time) const;

private:
    std::vector<Keyframe> keys;
};

}  // namespace engine
