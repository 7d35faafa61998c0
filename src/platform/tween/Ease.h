// The easing functions of the tweens: how a tween's progress (0 at its start, 1 at its end) maps to
// the share of the change applied. Also the normalised wave of punch tweens.
//
// The default ease of every tween that is given none is Ease::OutQuad (fast start, gentle stop): UI
// slides and fades read as responsive without a visible snap at the end.
#pragma once

namespace sb {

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
    InBack,   // pulls back a little before moving
    OutBack,  // overshoots a little, then settles
    OutElastic,
    OutBounce,
};

// The ease a tween uses unless it is given one.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased value of progress t (0..1; values outside are clamped). 0 maps to 0 and 1 to 1 for every
// ease; OutBack, InBack and OutElastic leave 0..1 in between.
float EvaluateEase(Ease ease, float t);

// The offset of a punch at progress t (0..1), as a multiple of the punch strength: a wave of `vibrato`
// swings whose amplitude decays linearly to 0, exactly 0 at both ends. `elasticity` (0..1) scales the
// swings opposite to the punch direction: 1 swings fully both ways, 0 never passes the resting value.
float PunchWave(float t, int vibrato, float elasticity);

}  // namespace sb
