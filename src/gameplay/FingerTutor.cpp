/*
 * Starts two independent tweens, a fade and a swing, each only when the object has the component
 * it needs.
 */
#include "gameplay/FingerTutor.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiTweens.h"

namespace sb {

void FingerTutor::Start() {
    // From() turns the tween round: alpha starts at 0 and ends at the image's own value.
    if (Image* image = Owner().Find<Image>())
        tweens::AlphaTo(*image, 0.0f, kFadeSeconds).From().SetEase(Ease::Linear);
    if (UiRect* rect = Owner().Find<UiRect>())
        tweens::AnchoredXTo(*rect, kSwingX, kSwingSeconds)
            .SetEase(Ease::InOutSine)
            .SetLoops(kEndlessLoops, LoopType::Yoyo);
}

}  // namespace sb
