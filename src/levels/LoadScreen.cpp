/*
 * Listens to the levels system's progress event while enabled and shows each value as a bar that
 * fills gradually, with a percentage that follows it. The system must be set before OnEnable,
 * which subscribes to whichever one is known at that moment and does not look again.
 */
#include "levels/LoadScreen.h"

#include <cmath>

#include "levels/LevelsSystem.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiTweens.h"

namespace sb {

void LoadScreen::SetLevelsSystem(LevelsSystem* levelsSystem) {
    _levelsSystem = Ref<LevelsSystem>(levelsSystem);
}
void LoadScreen::SetProgressImage(Image* image) {
    _progressImage = Ref<Image>(image);
}
void LoadScreen::SetProgressText(Label* label) {
    _progressText = Ref<Label>(label);
}

std::string LoadScreen::FormatPercent(float fraction) {
    // lround has no usable result for NaN or infinity, so both are shown as 0%.
    if (!std::isfinite(fraction)) fraction = 0;
    return std::to_string(std::lround(static_cast<double>(fraction) * 100.0)) + "%";
}

void LoadScreen::OnEnable() {
    if (Image* image = _progressImage.Get()) image->SetFillAmount(0);
    if (LevelsSystem* levels = _levelsSystem.Get()) levels->OnProgress.Add(*this, &LoadScreen::OnProgress);
}

void LoadScreen::OnDisable() {
    if (LevelsSystem* levels = _levelsSystem.Get()) levels->OnProgress.Remove(*this, &LoadScreen::OnProgress);
}

void LoadScreen::OnProgress(float progress) {
    Image* image = _progressImage.Get();
    // Without a bar there is no tween, so the label is not updated either.
    if (!image) return;
    // The tween's target is the image, so it ends with it; the label is reached through its handle.
    tweens::FillTo(*image, progress, kFillSeconds)
        .SetEase(Ease::Linear)
        .OnUpdate([image = _progressImage, label = _progressText] {
            if (Image* i = image.Get())
                if (Label* l = label.Get()) l->SetText(FormatPercent(i->FillAmount()));
        });
}

}  // namespace sb
