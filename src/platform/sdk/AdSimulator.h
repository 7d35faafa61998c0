// The advertising service that ships with the game: an advert simulator. It starts after a short
// delay, fills load requests after another, and shows a loaded advert as a full-screen overlay (the
// word "Advertisement", the placement, a countdown and a close control, drawn with the UI toolkit) or,
// headless, plays it out at once. A rewarded advert grants its reward when its countdown runs out;
// closing it earlier forfeits the reward. A bottom banner is drawn as a strip over the screen.
//
// Outcomes can be forced (a test, or the program's --ads option): every load left unfilled, every
// display failing, or the next few displays failing. Notifications are queued and delivered from the
// simulator's own frame step (FramePhase::Late), in the order they happened.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/sdk/IAdService.h"

namespace sb {

class GameObject;
class Label;
class Button;

// How adverts behave as a whole: "ok" (load and show normally), "fail" (loads fill, every display
// fails), "none" (no load is ever filled, so no advert is ever ready).
enum class AdsMode { Ok, Fail, None };

// Parses "ok", "fail" or "none"; empty when the text is none of them.
std::optional<AdsMode> ParseAdsMode(std::string_view text);

struct AdSimulatorOptions {
    AdsMode mode = AdsMode::Ok;
    float initSeconds = 0;          // from InitializeSdk to sdkInitialized
    float loadSeconds = 0;          // from a load request to a ready advert (0: ready at once)
    float interstitialSeconds = 0;  // countdown before an interstitial may be closed
    float rewardedSeconds = 0;      // countdown to a rewarded advert's reward
    bool autoClose = true;          // an advert closes itself when its countdown ends
    bool drawOverlay = false;       // overlay and banner drawn with the UI toolkit

    // The desktop game: timings a player can see, the overlay drawn, closed by the player.
    static AdSimulatorOptions Desktop();
    // Headless runs and tests: everything at once, nothing drawn.
    static AdSimulatorOptions Headless();
};

class AdSimulator final : public IAdService {
public:
    static constexpr std::string_view kNetworkName = "Simulator";
    static constexpr int kOverlaySortingOrder = 32000;
    static constexpr int kBannerSortingOrder = 31000;
    // Error codes of display failures.
    static constexpr int kErrorNotReady = -24;
    static constexpr int kErrorAlreadyShowing = -23;
    static constexpr int kErrorNotInitialized = -5;
    static constexpr int kErrorSimulatedFailure = -1;

    AdSimulator(World& world, AdSimulatorOptions options);
    ~AdSimulator() override;
    AdSimulator(const AdSimulator&) = delete;
    AdSimulator& operator=(const AdSimulator&) = delete;

    // Installs a simulator into `world` (which must not have an advertising service yet).
    static AdSimulator& Install(World& world, AdSimulatorOptions options);

    void SetHasUserConsent(bool consent) override { consent_ = consent; }
    void SetIsAgeRestrictedUser(bool restricted) override { ageRestricted_ = restricted; }
    void SetDoNotSell(bool doNotSell) override { doNotSell_ = doNotSell; }
    void SetSdkKey(std::string_view key) override { sdkKeySet_ = !key.empty(); }
    void InitializeSdk() override;
    bool IsInitialized() const override { return initialized_; }

    void LoadInterstitial(std::string_view adUnit) override;
    void LoadRewardedAd(std::string_view adUnit) override;
    bool IsInterstitialReady(std::string_view adUnit) const override;
    bool IsRewardedAdReady(std::string_view adUnit) const override;
    void ShowInterstitial(std::string_view adUnit, std::string_view placement) override;
    void ShowRewardedAd(std::string_view adUnit, std::string_view placement) override;

    void LoadBanner(std::string_view adUnit) override;
    void CreateBanner(std::string_view adUnit, BannerPosition position) override;
    void SetBannerBackgroundColor(std::string_view adUnit, Color color) override;
    void ShowBanner(std::string_view adUnit) override;
    void HideBanner(std::string_view adUnit) override;

    // ---- forced outcomes ----
    void SetMode(AdsMode mode) { options_.mode = mode; }
    AdsMode Mode() const { return options_.mode; }
    // The next `count` displays fail (the advert is used up, as a real failed display does).
    void FailNextDisplays(int count) { failNext_ = count < 0 ? 0 : count; }

    // ---- what a player does, and what is on screen ----
    bool IsShowing() const { return showing_.has_value(); }
    std::optional<AdFormat> ShowingFormat() const;
    // Seconds left on the countdown of the advert on screen (0 when none).
    float CountdownLeft() const { return showing_ ? showing_->countdown : 0; }
    // The close control: closes the advert on screen (a rewarded one before its countdown ends closes
    // without the reward). An interstitial cannot be closed before its countdown ends.
    void PressClose();
    // A tap on the advert itself: the clicked notification.
    void PressAdvert();
    bool IsBannerShown(std::string_view adUnit) const;
    // The overlay's and the banner's root objects while drawn (none otherwise).
    GameObject* OverlayObject() const { return overlay_.root.Get(); }
    GameObject* BannerObject() const;

    bool HasUserConsent() const { return consent_; }
    bool IsAgeRestrictedUser() const { return ageRestricted_; }
    bool DoNotSell() const { return doNotSell_; }
    bool HasSdkKey() const { return sdkKeySet_; }

    // Runs the frame step now (the world calls it every frame).
    void Step(float unscaledSeconds);

private:
    enum class UnitState { Idle, Loading, Ready };
    struct Unit {
        UnitState state = UnitState::Idle;
        double readyAt = 0;
    };
    using UnitMap = std::map<std::string, Unit, std::less<>>;
    struct Showing {
        AdInfo info;
        float countdown = 0;
        bool countdownDone = false;
    };
    struct Banner {
        bool loading = false;
        bool loaded = false;
        double readyAt = 0;
        bool created = false;
        bool shown = false;
        BannerPosition position = BannerPosition::BottomCenter;
        Color background = Color::Black();
        Ref<GameObject> view;
    };
    struct OverlayParts {
        Ref<GameObject> root;
        Ref<Label> countdown;
        Ref<Button> close;
        int shownSeconds = -1;
    };

    void Load(UnitMap& units, std::string_view adUnit);
    static bool Ready(const UnitMap& units, std::string_view adUnit, bool initialized);
    void Show(AdFormat format, std::string_view adUnit, std::string_view placement);
    void Fail(AdFormat format, AdInfo info, int code, std::string message);
    void Close();
    void Queue(std::function<void()> notification) { pending_.push_back(std::move(notification)); }
    void BuildOverlay();
    void RefreshOverlay();
    void DestroyOverlay();
    void RefreshBanner(const std::string& adUnit, Banner& banner);

    World& world_;
    AdSimulatorOptions options_;
    World::SystemId system_ = 0;
    double now_ = 0;
    bool consent_ = false;
    bool ageRestricted_ = false;
    bool doNotSell_ = false;
    bool sdkKeySet_ = false;
    bool initialized_ = false;
    std::optional<double> initAt_;
    int failNext_ = 0;
    UnitMap interstitials_;
    UnitMap rewarded_;
    std::map<std::string, Banner, std::less<>> banners_;
    std::optional<Showing> showing_;
    OverlayParts overlay_;
    std::vector<std::function<void()>> pending_;
    std::vector<std::function<void()>> delivering_;
};

}  // namespace sb
