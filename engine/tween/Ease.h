#pragma once

namespace engine {

// The standard easing functions: how a tween's progress (0 to 1 over its duration) turns into
// the fraction of the way from its start value to its end value. Back, elastic and bounce
// overshoot or undershoot that range on the way.
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};

// What a tween eases with when nothing else is set.
inline constexpr Ease DEFAULT_EASE = Ease::OutQuad;

// The eased fraction at progress `t` (clamped to [0, 1]); every ease gives 0 at 0 and 1 at 1.
float Evaluate(Ease ease, float t);

}  // namespace engine
