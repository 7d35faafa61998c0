// The main menu ("MainMenu"), shown over the HUD when the level scene starts: the current track's name
// and difficulty (in its difficulty's colour), the wing-for-an-advert button while no wing is stored
// ("ADD_SAVE_WINGS"), the tracks, shop and seven-day buttons, the settings panel, and the full-screen
// start area (TapRect). Opening the shop slides the menu away to the left and fades it (it is then not
// "active"; the shop brings it back through DoNormalPosition). When the run starts the menu zooms away
// (scale 3.5 over 0.6 s, touches off) and ends; covered by the shop it ends at once.
//
// The seven-day badge pulses (scale 0.8, endless yo-yo) while today's reward is unclaimed. The pulse
// is a tween of the badge's own transform, so the tween engine kills it silently when the badge is
// destroyed with the menu: it can never outlive the badge. A repeated check stops the earlier pulse
// before starting again, so pulses never pile up.
//
// Beyond the description: a difficulty without a configured colour is reported and keeps the
// template's colour, and the seven-day check still runs (the description's lookup failure would end
// the menu's set-up there).
#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "ui/framework/AnimatedScreen.h"
#include "ui/screens/DifficultyColor.h"
#include "ui/screens/MainAction.h"
#include "ui/screens/MainMenuLink.h"

namespace sb {

class Button;
class GameObject;
class Label;
class TapRect;
class TouchReceiver;
class UiGroup;
class UiRect;

class MainMenuScreen final : public AnimatedScreen, public MainAction, public MainMenuLink {
public:
    static constexpr std::string_view kKey = "MainMenu";
    static constexpr std::string_view kWingsPlacement = "ADD_SAVE_WINGS";
    static constexpr std::string_view kDailyCountKey = "DAILY_COUNT";
    static constexpr std::string_view kLastDateKey = "LAST_DATE_7DAYS";
    static constexpr int32_t kDailyPrizes = 7;
    static constexpr float kBadgeScale = 0.8f;
    static constexpr float kBadgeHalfCycle = 0.3f;
    static constexpr float kTracksSlideX = 1080.0f;
    static constexpr float kTracksSlideTime = 0.7f;
    static constexpr float kShopSlideX = -1080.0f;
    static constexpr float kShopSlideTime = 0.5f;
    static constexpr float kBackSlideTime = 0.4f;
    static constexpr float kBackFadeTime = 0.3f;
    static constexpr float kZoomScale = 3.5f;
    static constexpr float kZoomTime = 0.6f;

    struct Parts {
        UiRect* bodyTransform = nullptr;
        Label* songNameText = nullptr;
        Label* difficultyText = nullptr;
        GameObject* wingButtonObject = nullptr;  // carries the wing button
        GameObject* sevenDaysButtonObject = nullptr;
        UiRect* tracksButtonTransform = nullptr;
        GameObject* alert7Days = nullptr;
        UiGroup* canvasGroup = nullptr;
        std::vector<DifficultyColor> difficultyColors;
        Button* wingButton = nullptr;
        Button* tracksButton = nullptr;
        Button* shopButton = nullptr;
        Button* sevenDaysButton = nullptr;
        TapRect* tapRect = nullptr;
    };
    void SetParts(const Parts& parts);

    std::string_view ScreenKey() const override { return kKey; }
    std::string_view TypeName() const override { return "MainMenuScreen"; }

    // ---- buttons ----
    void WingsRW();
    void OpenTracks();
    void OpenShop();
    void Open7Days();
    // The shop closed: the menu slides and fades back.
    void DoNormalPosition() override;
    // The seven-day button and its badge for the stored claims and today's date.
    void Check7Days() override;
    // The run starts: zoom away and end (at once while the shop covers the menu).
    void Hide() override;
    using AnimatedScreen::Hide;
    // Space / Enter: start the run, as a press on the start area.
    bool PressMainAction() override;

    bool IsActive() const { return _isActive; }
    bool Leaving() const { return leaving_; }
    GameObject* WingButtonObject() const { return _wingButtonObject.Get(); }
    GameObject* SevenDaysButtonObject() const { return _7daysButtonObject.Get(); }
    GameObject* Alert7Days() const { return _alert7Days.Get(); }
    UiRect* Body() const { return _bodyTransform.Get(); }
    Button* ShopButton() const { return shopButton_.Get(); }
    UiGroup* Group() const { return _canvasGroup.Get(); }
    Label* SongNameText() const { return _songNameText.Get(); }
    Label* DifficultyText() const { return _difficultyText.Get(); }

protected:
    void OnDataSet(const std::any& data) override;
    void InitializeButtons() override;
    void DeinitializeButtons() override {}

private:
    Ref<UiRect> _bodyTransform;
    Ref<Label> _songNameText;
    Ref<Label> _difficultyText;
    Ref<GameObject> _wingButtonObject;
    Ref<GameObject> _7daysButtonObject;
    Ref<UiRect> _tracksButtonTransform;
    Ref<GameObject> _alert7Days;
    Ref<UiGroup> _canvasGroup;
    bool _isActive = true;
    std::vector<DifficultyColor> _difficultyColors;
    std::map<std::string, Color, std::less<>> _diffColorMap;
    Ref<Button> wingButton_;
    Ref<Button> tracksButton_;
    Ref<Button> shopButton_;
    Ref<Button> sevenDaysButton_;
    Ref<TapRect> tapRect_;
    bool wired_ = false;
    bool leaving_ = false;
};

}  // namespace sb
