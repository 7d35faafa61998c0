/*
 * Takes one skin from its current progress to being unlocked. InitializeButtons needs the skin
 * kept by OnDataSet; it draws the progress, animates towards the next step and takes that step,
 * then offers either the extra-step badge or the unlock button. AdditionalRW runs
 * InitializeButtons again from its advert callback, which is how the extra step is taken. Progress
 * is full at cost - 1, and Unlock adds the step after that.
 */
#include "ui/screens/CharacterScreen.h"

#include <algorithm>

#include "economy/SkinManager.h"
#include "gameplay/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiTweens.h"
#include "toolkit/AdManager.h"
#include "ui/screens/ScreenServices.h"
#include "ui/screens/ScreenSprites.h"

namespace sb {

namespace {
std::string PercentText(int p) {
    return std::to_string(p) + "%";
}
}  // namespace

void CharacterScreen::SetParts(Parts parts) {
    parts_ = std::move(parts);
}

// The division is done in double, and a negative counter clamps to 0. With a cost of 6, a counter
// of 2 gives 2 / 5 = 0.4 and a counter of 5 already gives 1.
float CharacterScreen::Fraction(int32_t counter, int32_t cost) {
    if (cost <= 1) return 0;
    return std::clamp(float(double(counter) / (double(cost) - 1)), 0.0f, 1.0f);
}

// Widening to 64 bits keeps counter * 100 from overflowing. With a cost of 4, a counter of 1 gives
// 100 / 3 = 33.
int CharacterScreen::Percent(int32_t counter, int32_t cost) {
    if (cost <= 1 || counter <= 0) return 0;
    return int(std::min<int64_t>(100, int64_t(counter) * 100 / (int64_t(cost) - 1)));
}

// The cast matches only the exact SkinSettingsPtr type. Other data leaves the screen without a
// skin, since the reset has already dropped the previous one.
void CharacterScreen::OnDataSet(const std::any& data) {
    _skinSettings.reset();
    if (const auto* skin = std::any_cast<SkinSettingsPtr>(&data)) _skinSettings = *skin;
}

void CharacterScreen::WireButtons() {
    // InitializeButtons runs again after an extra-step advert, and a second set of listeners would
    // handle one press twice.
    if (wired_) return;
    wired_ = true;
    if (Button* b = parts_.unlockObject) b->OnClick().Add(*this, [this] { Unlock(); });
    if (Button* b = parts_.nextStageObject) b->OnClick().Add(*this, [this] { NextStage(); });
    if (UiRect* badge = parts_.rw20T)
        if (Button* b = badge->Owner().Find<Button>()) b->OnClick().Add(*this, [this] { AdditionalRW(); });
}

void CharacterScreen::InitializeButtons() {
    WireButtons();
    World& world = GetWorld();
    if (Canvas* canvas = MainCanvas()) canvas->SetPlaneDistance(8);
    const SkinSettings* skin = _skinSettings.get();
    if (!skin) return;  // nothing to draw without a skin
    if (Label* text = parts_.textPercent)
        text->SetText("Coin Reward +" + std::to_string(skin->BoostPercent()) + "%");
    UiRect* badge = parts_.rw20T;
    if (badge) {
        // Shrunk on each pass, so the badge stays hidden unless the code below grows it back.
        badge->GetTransform().SetLocalScale({0, 0, 0});
        badge->GetTransform().SetLocalEulerAngles({0, 0, kBadgeStartRotation});
    }
    SpritePtr sprite = ScreenSprites::Of(world).Get(skin->SpriteTransparent);
    for (Image* image : {parts_.skinImage, parts_.backgroundImage}) {
        if (!image) continue;
        image->SetSprite(sprite);
        image->SetNativeSize();
    }
    // Both are read before AddRW below, so the animation starts from the old progress.
    const float a = Fraction(skin->RWCounter(), skin->Cost());
    const int p = Percent(skin->RWCounter(), skin->Cost());
    if (Image* fill = parts_.skinImage) fill->SetFillAmount(a);
    if (Label* text = parts_.textOpenProgress) text->SetText(PercentText(p));

    // With a cost of 6 and a counter of 3, the text runs from 60 to 80 and the step makes the
    // counter 4, still below 5, so the badge appears. The next pass runs from 80 to 100 and
    // reaches 5, so the unlock button appears instead.
    if (int64_t(skin->RWCounter()) < int64_t(skin->Cost()) - 1) {
        TweenEngine& engine = TweenEngine::Install(world);
        Ref<Label> label(parts_.textOpenProgress);
        engine
            .Virtual(*this, float(p), float(std::min(p + 20, 100)), 1.0f,
                     [label](float v) {
                         if (Label* l = label.Get()) l->SetText(PercentText(int(v)));
                     })
            .SetDelay(0.5f);
        if (Image* fill = parts_.skinImage) tweens::FillTo(*fill, a + 0.2f, 1.0f).SetDelay(0.5f);
        skin->AddRW(world);
        if (int64_t(skin->RWCounter()) < int64_t(skin->Cost()) - 1) {
            if (badge) {
                tweens::RotateLocalTo(badge->GetTransform(), {0, 0, 0}, 1.0f)
                    .SetEase(Ease::OutElastic)
                    .SetDelay(1.0f);
                tweens::ScaleTo(badge->GetTransform(), 1.0f, 0.6f).SetDelay(1.0f);
            }
            return;
        }
    }
    if (Button* next = parts_.nextStageObject) next->Owner().SetActive(false);
    if (Button* unlock = parts_.unlockObject) unlock->Owner().SetActive(true);
}

void CharacterScreen::AdditionalRW() {
    World& world = GetWorld();
    screens::PlaySound(world, SoundEnum::UI);
    AdManager* ads = screens::Ads(world);
    if (!ads) return;
    Ref<CharacterScreen> self(this);
    ads->ShowRewardedAd(kAddPlacement,
                        [self] {
                            if (CharacterScreen* screen = self.Get()) screen->InitializeButtons();
                        },
                        {});
}

void CharacterScreen::Unlock() {
    World& world = GetWorld();
    screens::PlaySound(world, SoundEnum::UI);
    AdManager* ads = screens::Ads(world);
    if (!ads) return;
    // The screen may be gone by the time the advert ends, so the callback looks it up again
    // through the Ref.
    Ref<CharacterScreen> self(this);
    ads->ShowRewardedAd(kUnlockPlacement,
                        [self] {
                            CharacterScreen* screen = self.Get();
                            if (!screen || !screen->_skinSettings) return;
                            if (Button* unlock = screen->parts_.unlockObject)
                                unlock->Owner().SetActive(false);
                            if (Button* next = screen->parts_.nextStageObject) next->Owner().SetActive(true);
                            screen->_skinSettings->AddRW(screen->GetWorld());
                            if (SkinManager* skins = screens::Skins())
                                skins->SetUsedSkin(screen->_skinSettings->Name());
                            if (Label* text = screen->parts_.textOpenProgress) text->SetText(" ");
                        },
                        {});
}

void CharacterScreen::NextStage() {
    World& world = GetWorld();
    screens::PlaySound(world, SoundEnum::UI);
    // The callback captures nothing from the screen and looks the game manager up when it runs.
    TweenEngine::Install(world).DelayedCall(
        *this, 0.1f,
        [] {
            if (GameManager* game = screens::Game()) game->ReloadWithAd(kNextStagePlacement);
        },
        true);
}

}  // namespace sb
