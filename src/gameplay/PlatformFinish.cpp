/*
 * Gives the finish platform's coins their pop-in and spin tweens when it starts.
 */
#include "gameplay/PlatformFinish.h"

#include "platform/tween/TransformTweens.h"

namespace sb {

void PlatformFinish::Start() {
    for (size_t i = 0; i < _coinsTransforms.size(); ++i) {
        Transform* coin = _coinsTransforms[i].Get();
        if (!coin) continue;
        // Integer division forms the groups: coins 0 to 2 wait 1.0 s, coin 3 waits 1.1 s.
        tweens::ScaleTo(*coin, 0.0f, kCoinGrowDuration).From().SetDelay(CoinDelay(static_cast<int>(i)));
        tweens::RotateBy(*coin, Vector3::Up(), 180.0f, kCoinTurnSeconds)
            .SetEase(Ease::Linear)
            .SetLoops(kEndlessLoops, LoopType::Restart);
    }
}

}  // namespace sb
