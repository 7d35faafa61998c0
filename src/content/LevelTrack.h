// The track part of the level scene: the level root (the builder LevelConfig with the scroll and the
// music player, its templates from the "Level/PlatformTemplates" table), the fall trigger below the
// track, the camera easing after the ball, the light, the decor beside the lane, the horizon haze and
// the floating particles, and the ball (LevelBall.h). Built into the level scene after the managers exist.
#pragma once

namespace sb {

class Camera;
class GameContentService;
class World;

// The track's spawn distance in the shipped scene (platforms appear this far ahead of the ball).
inline constexpr float kShippedSpawnDistance = 36.0f;

void BuildLevelTrack(World& world, const GameContentService& content, Camera& camera);

}  // namespace sb
