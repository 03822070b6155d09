#pragma once

// The named easing curves. Each maps the elapsed fraction of a tween (0 to 1) to the fraction of the way
// from its start value to its end value; every curve starts at 0 and ends at 1, and the Back and Elastic
// curves overshoot in between.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The one ease of the whole game: every tween that names none uses it.
inline constexpr Ease defaultEase = Ease::OutQuad;

// The eased fraction for the elapsed fraction `t`; 0 gives exactly 0 and 1 exactly 1 for every curve.
float EaseValue(Ease ease, float t);
