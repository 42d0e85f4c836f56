// Easing curves of the tweening library. The numbering is the one designers type into authored
// fields and the one scene files store, so the values are fixed forever:
//
//    0 Unset (plays as the library default, OutQuad)
//    1 Linear
//    2 InSine     3 OutSine     4 InOutSine
//    5 InQuad     6 OutQuad     7 InOutQuad
//    8 InCubic    9 OutCubic   10 InOutCubic
//   11 InQuart   12 OutQuart   13 InOutQuart
//   14 InQuint   15 OutQuint   16 InOutQuint
//   17 InExpo    18 OutExpo    19 InOutExpo
//   20 InCirc    21 OutCirc    22 InOutCirc
//   23 InElastic 24 OutElastic 25 InOutElastic
//   26 InBack    27 OutBack    28 InOutBack
//   29 InBounce  30 OutBounce  31 InOutBounce
#pragma once

namespace platform {

enum class Ease : int {
    Unset = 0,
    Linear = 1,
    InSine = 2,
    OutSine = 3,
    InOutSine = 4,
    InQuad = 5,
    OutQuad = 6,
    InOutQuad = 7,
    InCubic = 8,
    OutCubic = 9,
    InOutCubic = 10,
    InQuart = 11,
    OutQuart = 12,
    InOutQuart = 13,
    InQuint = 14,
    OutQuint = 15,
    InOutQuint = 16,
    InExpo = 17,
    OutExpo = 18,
    InOutExpo = 19,
    InCirc = 20,
    OutCirc = 21,
    InOutCirc = 22,
    InElastic = 23,
    OutElastic = 24,
    InOutElastic = 25,
    InBack = 26,
    OutBack = 27,
    InOutBack = 28,
    InBounce = 29,
    OutBounce = 30,
    InOutBounce = 31,
};

/// The ease a tween gets when none is set.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// True for the values listed above; scene readers reject the others.
constexpr bool IsKnownValue(Ease e) {
    return static_cast<int>(e) >= 0 && static_cast<int>(e) <= static_cast<int>(Ease::InOutBounce);
}

/// Eased progress for linear progress `t` in [0, 1]: exactly 0 at 0 and 1 at 1; back and
/// elastic curves leave [0, 1] in between. Unknown values play as Linear.
float Evaluate(Ease ease, float t);

}  // namespace platform
