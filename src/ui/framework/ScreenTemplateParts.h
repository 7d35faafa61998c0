// The parts every screen template starts from: the screen's root canvas (full screen, receiving
// touches) and its animator with the UI toolkit's default screen controller, whose "Show" and "Hide"
// states carry the ShowState and HideState watchers the screen listens to. A screen built this way
// fades and scales in on show and fades out on hide.
#pragma once
#include "platform/ui/ScreenAnimator.h"

namespace sb {

class Animator;
class Canvas;
class GameObject;

// Adds to `root`: its rectangle, a root canvas with a touch receiver, and the screen animator.
Canvas& BuildScreenRoot(GameObject& root, const ScreenAnimationSettings& settings = {});
// The default screen animator (and the group it fades) with the two watchers attached.
Animator& AddScreenAnimator(GameObject& screen, const ScreenAnimationSettings& settings = {});

}  // namespace sb
