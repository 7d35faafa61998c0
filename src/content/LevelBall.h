// The ball of the level scene: its rigid body (locked until it misses) and solid sphere collider, the
// spinning view that carries the worn skin, the wings shown during a rescue, the movement with its jump
// and squeeze curves, and the steering. The ball stands at the origin, on the first platform.
#pragma once
#include "platform/core/AnimationCurve.h"

namespace sb {

class GameContentService;
class GameObject;
class World;

// Height fraction over a jump: up and down in the shape of a thrown ball, 1 at the middle.
AnimationCurve BallJumpCurve();
// Weight fractions of the stretched (1) and squashed (0) shapes over a jump: squashed as it pushes
// off and as it lands, stretched while it climbs and falls, round at the top.
AnimationCurve BallStretchCurve();
AnimationCurve BallSquashCurve();

GameObject& BuildLevelBall(World& world, const GameContentService& content);
// The best run's ghost (GhostBall): a translucent sphere of the ball's size, hidden until a run shows it.
GameObject& BuildGhostBall(World& world);

}  // namespace sb
