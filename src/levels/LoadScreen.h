// The loader scene's loading screen: a progress bar image and a percentage label following the levels
// system's OnProgress. Each report tweens the bar's fill from where it is to the reported value over
// 0.4 s (linear), and every step of that tween writes the fill as a whole-number percentage ("60%").
// Enabled: the bar starts empty and the screen listens; disabled: it stops listening.
#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace sb {

class Image;
class Label;
class LevelsSystem;

class LoadScreen final : public Component {
public:
    static constexpr float kFillSeconds = 0.4f;

    // ---- scene configuration ----
    void SetLevelsSystem(LevelsSystem* levelsSystem);
    void SetProgressImage(Image* image);
    void SetProgressText(Label* label);

    // The label text for a fill fraction: rounded to a whole percent, e.g. 0.6 -> "60%".
    static std::string FormatPercent(float fraction);

    std::string_view TypeName() const override { return "LoadScreen"; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnProgress(float progress);

    Ref<LevelsSystem> _levelsSystem;
    Ref<Image> _progressImage;
    Ref<Label> _progressText;
};

}  // namespace sb
