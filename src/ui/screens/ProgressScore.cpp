/*
 * Resets the bar and the stars on the first frame, then follows two score manager events: one
 * carries the bar's fraction, the other the star state. Configure has to run before Start for the
 * reset to reach the images.
 */
#include "ui/screens/ProgressScore.h"

#include "gameplay/ScoreManager.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Image.h"

namespace sb {

void ProgressScore::Configure(Color activeColor, Image* progressBar, std::vector<Image*> stars) {
    _activeColor = activeColor;
    _progressBar = Ref<Image>(progressBar);
    _stars.clear();
    for (Image* star : stars)
        _stars.emplace_back(star);
}

void ProgressScore::Start() {
    for (const Ref<Image>& star : _stars)
        if (Image* s = star.Get()) s->SetColor(Color::White());
    if (Image* bar = _progressBar.Get()) bar->SetFillAmount(0);
    ScoreManager* score = ScoreManager::Instance();
    if (!score) return;
    score->OnAddScoreNormalized.Add(*this, [this](float fraction) {
        if (Image* bar = _progressBar.Get()) bar->SetFillAmount(fraction);
    });
    score->OnAddScore.Add(*this, [this](int32_t, ScoreType, int32_t, int32_t state) { OnAddScore(state); });
}

void ProgressScore::OnAddScore(int32_t state) {
    // Score events can repeat a state; the punch plays only when it changes.
    if (state == _starIndex) return;
    // States count stars from zero, so with three stars 0 to 2 are accepted, and -1 or 3 changes
    // nothing.
    if (state < 0 || static_cast<size_t>(state) >= _stars.size()) return;
    Image* star = _stars[static_cast<size_t>(state)].Get();
    if (!star) return;
    tweens::PunchScale(star->GetTransform(), {1, 1, 1}, kStarPunchTime);
    star->SetColor(_activeColor);
    _starIndex = state;
}

}  // namespace sb
