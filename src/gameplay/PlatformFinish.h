// The finish platform, created once by the builder after the last designed platform at its template
// scale. On its first frame its coins pop in, in groups of three 0.1 s apart from 1 s on (each growing
// from nothing over 0.4 s), and spin half a turn a second about their up axis, endlessly. Reaching it
// asks nothing more of the ball: the finish collider ends the run.
#pragma once
#include <string_view>
#include <vector>

#include "gameplay/Platform.h"

namespace sb {

class PlatformFinish final : public Platform {
public:
    static constexpr float kCoinsFirstDelay = 1.0f;
    static constexpr float kCoinsGroupDelay = 0.1f;
    static constexpr int kCoinsPerGroup = 3;
    static constexpr float kCoinGrowDuration = 0.4f;
    static constexpr float kCoinTurnSeconds = 1.0f;  // per 180 degrees

    std::vector<Ref<Transform>> _coinsTransforms;  // configured on the template

    // When coin `index` starts growing, in seconds after the finish's first frame.
    static float CoinDelay(int index) {
        return kCoinsFirstDelay + static_cast<float>(index / kCoinsPerGroup) * kCoinsGroupDelay;
    }

    void SetJumpTrigger(PlatformRider&) override {}

    std::string_view TypeName() const override { return "PlatformFinish"; }

protected:
    void Start() override;
};

}  // namespace sb
