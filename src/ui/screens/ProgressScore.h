// The HUD's score progress bar and its three stars: the bar is filled to the run's normalised progress,
// and each star lights up (a punch and the active colour) as the score manager's star state reaches
// it. Works on its own from its first frame; its listeners are bound to it, so they end with it.
#pragma once
#include <vector>

#include "gameplay/ScoreType.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace sb {

class Image;

class ProgressScore final : public Component {
public:
    static constexpr float kStarPunchTime = 0.2f;

    void Configure(Color activeColor, Image* progressBar, std::vector<Image*> stars);
    // The last star lit (-1: none yet).
    int32_t StarIndex() const { return _starIndex; }

    std::string_view TypeName() const override { return "ProgressScore"; }

protected:
    void Start() override;

private:
    void OnAddScore(int32_t state);

    Color _activeColor{1, 0.8f, 0.2f, 1};
    Ref<Image> _progressBar;
    std::vector<Ref<Image>> _stars;
    int32_t _starIndex = -1;
};

}  // namespace sb
