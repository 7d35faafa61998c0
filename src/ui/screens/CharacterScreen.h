// The win-skin progress screen ("Character"), shown by the game manager with the next skin won by
// progress as its data. Each showing takes one step of the skin's progress (stored at once) and
// animates 20 points of it; while the progress is incomplete a rewarded advert ("ADD_PER_WIN_SKIN")
// takes one more step, once complete the skin is offered for one advert ("UNLOCK_WIN_SKIN"), which
// opens and wears it. Continue ("NEXT_STAGE") goes on to the next track.
//
// Progress: a = counter / (cost - 1) clamped to [0, 1] (0 for a cost of 1 or less), shown as a
// whole percent truncated toward zero.
#pragma once
#include <memory>

#include "platform/core/Ref.h"
#include "ui/framework/AnimatedScreen.h"

namespace sb {

class Button;
class Image;
class Label;
class SkinSettings;
class UiRect;

class CharacterScreen final : public AnimatedScreen {
public:
    static constexpr std::string_view kKey = "Character";
    static constexpr std::string_view kAddPlacement = "ADD_PER_WIN_SKIN";
    static constexpr std::string_view kUnlockPlacement = "UNLOCK_WIN_SKIN";
    static constexpr std::string_view kNextStagePlacement = "NEXT_STAGE";
    static constexpr float kBadgeStartRotation = -160.0f;

    struct Parts {
        Label* textPercent = nullptr;
        Label* textOpenProgress = nullptr;
        Image* skinImage = nullptr;
        Image* backgroundImage = nullptr;
        Button* unlockObject = nullptr;
        Button* nextStageObject = nullptr;
        UiRect* rw20T = nullptr;  // carries the extra-step Button
    };
    void SetParts(Parts parts);

    // Progress fraction and whole percent of a counter toward a cost.
    static float Fraction(int32_t counter, int32_t cost);
    static int Percent(int32_t counter, int32_t cost);

    std::string_view ScreenKey() const override { return kKey; }
    std::string_view TypeName() const override { return "CharacterScreen"; }

    void AdditionalRW();
    void Unlock();
    void NextStage();

    const std::shared_ptr<const SkinSettings>& Skin() const { return _skinSettings; }
    const Parts& GetParts() const { return parts_; }

protected:
    void OnDataSet(const std::any& data) override;
    void InitializeButtons() override;
    void DeinitializeButtons() override {}

private:
    void WireButtons();

    Parts parts_;
    std::shared_ptr<const SkinSettings> _skinSettings;
    bool wired_ = false;
};

}  // namespace sb
