/*
 * Plays the part of an advert network on a private clock, now_, which moves only in Step. Load and
 * initialise requests record a deadline on that clock, and Step turns passed deadlines into state
 * changes. Show takes a ready unit, uses it up and fills showing_, which Step counts down until
 * Close empties it. Outcomes reach listeners through pending_, which Step delivers last, so a
 * caller never gets a notification from inside its own load or show call. The overlay and the
 * banner strip are views rebuilt from this state and hold none of their own.
 */
#include "platform/sdk/AdSimulator.h"

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ShapeLibrary.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace sb {
namespace {

constexpr Color kBackdrop{0.02f, 0.02f, 0.04f, 1.0f};
constexpr Color kPanel{0.16f, 0.20f, 0.34f, 1.0f};
constexpr Color kTitle{1, 1, 1, 1};
constexpr Color kMuted{0.72f, 0.76f, 0.86f, 1};
constexpr Color kClose{0.30f, 0.52f, 0.95f, 1};

const char* FormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::Banner:
            return "banner";
    }
    // Reached only by a value outside the enumerators, so the log text never gets a null pointer.
    return "advert";
}

}  // namespace

// The match is exact and case-sensitive: "OK" or an empty text gives nullopt.
std::optional<AdsMode> ParseAdsMode(std::string_view text) {
    if (text == "ok") return AdsMode::Ok;
    if (text == "fail") return AdsMode::Fail;
    if (text == "none") return AdsMode::None;
    return std::nullopt;
}

AdSimulatorOptions AdSimulatorOptions::Desktop() {
    AdSimulatorOptions o;
    o.initSeconds = 0.5f;
    o.loadSeconds = 1.5f;
    o.interstitialSeconds = 3;
    o.rewardedSeconds = 5;
    o.autoClose = false;
    o.drawOverlay = true;
    return o;
}

AdSimulatorOptions AdSimulatorOptions::Headless() {
    // The member defaults are the headless settings: zero delays, autoClose on, drawOverlay off.
    return {};
}

// The step reads unscaled time and ignores the float it is handed, so delays and countdowns keep
// running when game time is slowed or paused.
AdSimulator::AdSimulator(World& world, AdSimulatorOptions options) : world_(world), options_(options) {
    system_ =
        world_.AddSystem(FramePhase::Late, [this](World& w, float) { Step(w.Time().unscaledDeltaTime); });
}

// The registered system captures this, so it must be gone from the world before the simulator is.
AdSimulator::~AdSimulator() {
    world_.RemoveSystem(system_);
}

// The downcast holds because the service handed over here is itself an AdSimulator.
AdSimulator& AdSimulator::Install(World& world, AdSimulatorOptions options) {
    return static_cast<AdSimulator&>(
        world.InstallService<IAdService>(std::make_unique<AdSimulator>(world, options)));
}

// initAt_ is both the deadline and the mark of a start in progress, so repeated calls neither
// restart the delay nor raise a second notification. Even with a delay of 0 the SDK counts as
// initialised only after the next Step.
void AdSimulator::InitializeSdk() {
    if (initialized_ || initAt_) return;
    initAt_ = now_ + options_.initSeconds;
}

// ---- loading ---------------------------------------------------------------------------------------

void AdSimulator::Load(UnitMap& units, std::string_view adUnit) {
    // The maps compare with std::less<>, so a string_view is looked up without building a string;
    // one is made only for a new unit.
    auto it = units.find(adUnit);
    if (it == units.end()) it = units.emplace(std::string(adUnit), Unit{}).first;
    Unit& u = it->second;
    if (u.state != UnitState::Idle) return;      // already loading or loaded
    if (options_.mode == AdsMode::None) return;  // no fill: the request is never answered
    // With no delay the unit is ready before this call returns; otherwise Step promotes it. At
    // now_ = 2 with loadSeconds = 1.5, the unit becomes ready in the first step where now_ reaches
    // 3.5.
    if (options_.loadSeconds <= 0) {
        u.state = UnitState::Ready;
    } else {
        u.state = UnitState::Loading;
        u.readyAt = now_ + options_.loadSeconds;
    }
}

void AdSimulator::LoadInterstitial(std::string_view adUnit) {
    Load(interstitials_, adUnit);
}

void AdSimulator::LoadRewardedAd(std::string_view adUnit) {
    Load(rewarded_, adUnit);
}

// Loading does not wait for initialisation, so a unit may already be in the Ready state while this
// still answers false. An unknown unit is simply not ready.
bool AdSimulator::Ready(const UnitMap& units, std::string_view adUnit, bool initialized) {
    auto it = units.find(adUnit);
    return initialized && it != units.end() && it->second.state == UnitState::Ready;
}

bool AdSimulator::IsInterstitialReady(std::string_view adUnit) const {
    return Ready(interstitials_, adUnit, initialized_);
}

bool AdSimulator::IsRewardedAdReady(std::string_view adUnit) const {
    return Ready(rewarded_, adUnit, initialized_);
}

// ---- showing ---------------------------------------------------------------------------------------

void AdSimulator::ShowInterstitial(std::string_view adUnit, std::string_view placement) {
    Show(AdFormat::Interstitial, adUnit, placement);
}

void AdSimulator::ShowRewardedAd(std::string_view adUnit, std::string_view placement) {
    Show(AdFormat::Rewarded, adUnit, placement);
}

std::optional<AdFormat> AdSimulator::ShowingFormat() const {
    if (!showing_) return std::nullopt;
    return showing_->info.format;
}

// The order of the checks decides which error is reported when several apply. A request refused by
// one of the first three leaves the unit as it was, so an advert that is loaded stays loaded.
void AdSimulator::Show(AdFormat format, std::string_view adUnit, std::string_view placement) {
    AdInfo info{std::string(adUnit), format, std::string(placement), std::string(kNetworkName), 0};
    if (showing_) return Fail(format, std::move(info), kErrorAlreadyShowing, "another advert is on screen");
    if (!initialized_)
        return Fail(format, std::move(info), kErrorNotInitialized, "the SDK is not initialised");
    UnitMap& units = format == AdFormat::Rewarded ? rewarded_ : interstitials_;
    auto it = units.find(adUnit);
    if (it == units.end() || it->second.state != UnitState::Ready)
        return Fail(format, std::move(info), kErrorNotReady, "no advert is loaded for this ad unit");
    it->second.state = UnitState::Idle;  // a shown or failed advert is used up
    if (options_.mode == AdsMode::Fail || failNext_ > 0) {
        // The count drops only for a display that got past the checks above. After
        // FailNextDisplays(2), two shows of ready units fail and the third succeeds in Ok mode; a
        // show of an unloaded unit in between does not count.
        if (failNext_ > 0) --failNext_;
        return Fail(format, std::move(info), kErrorSimulatedFailure, "the advert could not be displayed");
    }
    showing_ = Showing{
        info, format == AdFormat::Rewarded ? options_.rewardedSeconds : options_.interstitialSeconds, false};
    // The notification carries its own copy of info, because showing_ may be emptied before it is
    // delivered.
    Queue([this, info] {
        auto& n = Notifications();
        (info.format == AdFormat::Rewarded ? n.rewardedDisplayed : n.interstitialDisplayed)
            .Raise(info.adUnitIdentifier, info);
    });
    // BuildOverlay reads showing_, so this has to come after it is set.
    if (options_.drawOverlay) BuildOverlay();
}

// The warning is logged at once, while listeners hear of the failure in the next delivery. The
// message is moved into the error only after it has been logged.
void AdSimulator::Fail(AdFormat format, AdInfo info, int code, std::string message) {
    Log::Warning(std::string("[Ads] ") + FormatName(format) + " display failed: " + message);
    Queue([this, info = std::move(info), error = AdError{code, std::move(message)}] {
        auto& n = Notifications();
        (info.format == AdFormat::Rewarded ? n.rewardedDisplayFailed : n.interstitialDisplayFailed)
            .Raise(info.adUnitIdentifier, error, info);
    });
}

// A press that is not allowed is ignored without a notification. A rewarded advert passes at any
// time; closing it early loses the reward simply because only Step queues one, at the end of the
// countdown.
void AdSimulator::PressClose() {
    if (!showing_) return;
    if (showing_->info.format == AdFormat::Interstitial && !showing_->countdownDone) return;
    Close();
}

// A click neither closes the advert nor touches the countdown, and each press queues its own
// notification.
void AdSimulator::PressAdvert() {
    if (!showing_) return;
    Queue([this, info = showing_->info] {
        auto& n = Notifications();
        (info.format == AdFormat::Rewarded ? n.rewardedClicked : n.interstitialClicked)
            .Raise(info.adUnitIdentifier, info);
    });
}

// Needs an advert on screen; both callers check showing_ first. The info is moved out before the
// reset destroys it, and showing_ is empty by the time the hidden notification arrives, so a
// listener can show the next advert from there.
void AdSimulator::Close() {
    AdInfo info = std::move(showing_->info);
    showing_.reset();
    DestroyOverlay();
    Queue([this, info = std::move(info)] {
        auto& n = Notifications();
        (info.format == AdFormat::Rewarded ? n.rewardedHidden : n.interstitialHidden)
            .Raise(info.adUnitIdentifier, info);
    });
}

// ---- banner ----------------------------------------------------------------------------------------

void AdSimulator::LoadBanner(std::string_view adUnit) {
    auto it = banners_.find(adUnit);
    if (it == banners_.end()) it = banners_.emplace(std::string(adUnit), Banner{}).first;
    Banner& b = it->second;
    // The entry is made above this return, so it exists even in None mode. Unlike Load, a delay of
    // 0 still waits for the next Step to set loaded.
    if (b.loaded || b.loading || options_.mode == AdsMode::None) return;
    b.loading = true;
    b.readyAt = now_ + options_.loadSeconds;
}

void AdSimulator::CreateBanner(std::string_view adUnit, BannerPosition position) {
    LoadBanner(adUnit);  // a created banner loads itself, as networks do
    // The lookup cannot miss, because LoadBanner has just added the entry if there was none. The
    // position is read when the strip is built.
    Banner& b = banners_.find(adUnit)->second;
    b.created = true;
    b.position = position;
}

// The colour is stored for the next time the strip is built and also applied to one already drawn.
// A unit that was never loaded or created is ignored.
void AdSimulator::SetBannerBackgroundColor(std::string_view adUnit, Color color) {
    if (auto it = banners_.find(adUnit); it != banners_.end()) {
        it->second.background = color;
        if (auto* view = it->second.view.Get())
            if (auto* image = view->FindInChildren<Image>()) image->SetColor(color);
    }
}

void AdSimulator::ShowBanner(std::string_view adUnit) {
    auto it = banners_.find(adUnit);
    if (it == banners_.end() || !it->second.created) {
        Log::Warning("[Ads] a banner was shown before it was created; nothing is shown");
        return;
    }
    // This records a wish: if the banner is still loading, nothing is drawn yet, and Step draws it
    // once it has loaded.
    it->second.shown = true;
    RefreshBanner(it->first, it->second);
}

void AdSimulator::HideBanner(std::string_view adUnit) {
    if (auto it = banners_.find(adUnit); it != banners_.end()) {
        it->second.shown = false;
        RefreshBanner(it->first, it->second);
    }
}

// Does not look at drawOverlay, so a headless run reports a shown banner although BannerObject
// gives none.
bool AdSimulator::IsBannerShown(std::string_view adUnit) const {
    auto it = banners_.find(adUnit);
    return it != banners_.end() && it->second.created && it->second.shown && it->second.loaded;
}

// With several banners drawn, the one whose unit name sorts first is returned.
GameObject* AdSimulator::BannerObject() const {
    for (const auto& [unit, banner] : banners_)
        if (GameObject* view = banner.view.Get()) return view;
    return nullptr;
}

// Brings the view in line with the flags and may be called repeatedly: Step does so for each
// banner every frame. It destroys the view when the banner should not be visible, builds one when
// it is missing, and otherwise leaves it alone.
void AdSimulator::RefreshBanner(const std::string&, Banner& b) {
    const bool visible = b.created && b.shown && b.loaded && options_.drawOverlay;
    GameObject* view = b.view.Get();
    if (!visible) {
        if (view) world_.Destroy(*view);
        b.view = nullptr;
        return;
    }
    if (view) return;
    Canvas& canvas = MakeCanvas(world_, "AdvertBanner", kBannerSortingOrder);
    // Without this a change of scene would take the strip away with the scene's other objects.
    world_.KeepAcrossScenes(canvas.Owner());
    const float height = 130;
    Image& strip = MakeImage(world_, "Banner", &canvas.GetTransform(), {}, {Canvas::kReferenceWidth, height},
                             b.background);
    UiRect& rect = UiRect::Of(strip.Owner());
    const bool bottom = b.position == BannerPosition::BottomCenter;
    // Anchors and pivot share the same y, 0 for the bottom and 1 otherwise, which pins the strip
    // to that edge. The anchors span x from 0 to 1, so the size delta adds no width and carries
    // just the height.
    rect.SetAnchors({0, bottom ? 0.0f : 1.0f}, {1, bottom ? 0.0f : 1.0f});
    rect.SetPivot({0.5f, bottom ? 0.0f : 1.0f});
    rect.SetAnchoredPosition({0, 0});
    rect.SetSizeDelta({0, height});
    Label& text = MakeLabel(world_, "Text", &strip.GetTransform(),
                            "Advertisement  \xc2\xb7  your banner here", 38, {}, {1000, height});
    text.SetColor(kMuted);
    // The canvas root is kept rather than the strip, so destroying the view removes the whole
    // banner.
    b.view = &canvas.Owner();
}

// ---- overlay ---------------------------------------------------------------------------------------

void AdSimulator::BuildOverlay() {
    DestroyOverlay();
    const bool rewarded = showing_->info.format == AdFormat::Rewarded;
    Canvas& canvas = MakeCanvas(world_, "AdvertOverlay", kOverlaySortingOrder);
    world_.KeepAcrossScenes(canvas.Owner());
    Transform* root = &canvas.GetTransform();
    // The backdrop covers the whole screen and takes every touch, so nothing under the advert reacts.
    Image& backdrop = MakeImage(world_, "Backdrop", root, {}, {}, kBackdrop);
    UiRect::Of(backdrop.Owner()).FillParent();

    ShapeLibrary& shapes = UiSystem::Of(world_).Shapes();
    Label& title = MakeLabel(world_, "Title", root, "Advertisement", 72, {0, 760}, {1000, 120});
    title.SetBold(true);
    title.SetColor(kTitle);
    Label& placement =
        MakeLabel(world_, "Placement", root, showing_->info.placement, 36, {0, 670}, {1000, 60});
    placement.SetColor(kMuted);

    // The advert itself: a panel that counts as a click on the advert when tapped.
    Button& advert = MakeButton(world_, "Advert", root, "", {0, 60}, {900, 1000}, kPanel);
    advert.AddClickListener([this] { PressAdvert(); });
    // The icon lies on top of the advert button; as a raycast target it would catch taps meant for
    // the button.
    MakeImage(world_, "Icon", &advert.GetTransform(), {0, 180}, {260, 260}, kTitle,
              shapes.Icon(rewarded ? IconKind::Coin : IconKind::Play))
        .SetRaycastTarget(false);
    Label& body = MakeLabel(world_, "Body", &advert.GetTransform(),
                            rewarded ? "Watch to the end for your reward" : "A word from our sponsors", 44,
                            {0, -120}, {800, 160});
    body.SetWrap(true);
    body.SetColor(kTitle);

    Label& countdown = MakeLabel(world_, "Countdown", root, "", 44, {0, -600}, {1000, 80});
    countdown.SetColor(kMuted);
    Button& close =
        MakeButton(world_, "Close", root, rewarded ? "Skip" : "Close", {0, -740}, {360, 110}, kClose);
    close.AddClickListener([this] { PressClose(); });

    // RefreshOverlay returns early without a root, so the parts are stored before it is called.
    // The -1 differs from any count of 0 or more, which makes this first refresh write the texts.
    overlay_.root = &canvas.Owner();
    overlay_.countdown = &countdown;
    overlay_.close = &close;
    overlay_.shownSeconds = -1;
    RefreshOverlay();
}

void AdSimulator::RefreshOverlay() {
    if (!showing_ || !overlay_.root.Get()) return;
    const bool rewarded = showing_->info.format == AdFormat::Rewarded;
    // Rounding up keeps the text from reaching 0 early: 2.4 seconds left reads 3, and 0.2 reads 1.
    const int seconds = showing_->countdownDone ? 0 : static_cast<int>(std::ceil(showing_->countdown));
    // The texts depend on whole seconds, so most frames stop here and leave the labels untouched.
    if (seconds == overlay_.shownSeconds) return;
    overlay_.shownSeconds = seconds;
    if (Label* countdown = overlay_.countdown.Get()) {
        if (showing_->countdownDone)
            countdown->SetText(rewarded ? "Reward granted" : "");
        else
            countdown->SetText((rewarded ? "Reward in " : "You can close this advert in ") +
                               std::to_string(seconds) + " s");
    }
    if (Button* close = overlay_.close.Get()) {
        // An interstitial's close control appears once its countdown is over; a rewarded advert can be
        // skipped at any time, forfeiting the reward.
        close->Owner().SetActive(rewarded || showing_->countdownDone);
        if (auto* text = close->Owner().FindInChildren<Label>())
            text->SetText(rewarded && !showing_->countdownDone ? "Skip" : "Close");
    }
}

void AdSimulator::DestroyOverlay() {
    if (GameObject* root = overlay_.root.Get()) world_.Destroy(*root);
    // Clears the stored parts and puts shownSeconds back to -1 for the next overlay.
    overlay_ = OverlayParts{};
}

// ---- the frame step --------------------------------------------------------------------------------

void AdSimulator::Step(float unscaledSeconds) {
    // A NaN, infinite or negative time counts as 0, so the clock never runs backwards and cannot
    // be spoilt by one bad frame.
    const float dt = std::isfinite(unscaledSeconds) && unscaledSeconds > 0 ? unscaledSeconds : 0;
    now_ += dt;
    if (initAt_ && now_ >= *initAt_) {
        // Clearing the deadline makes this branch run once; initialized_ is already true when
        // listeners are told.
        initAt_.reset();
        initialized_ = true;
        Queue([this] { Notifications().sdkInitialized.Raise(); });
    }
    for (UnitMap* units : {&interstitials_, &rewarded_})
        for (auto& [name, unit] : *units)
            if (unit.state == UnitState::Loading && now_ >= unit.readyAt) unit.state = UnitState::Ready;
    for (auto& [name, banner] : banners_) {
        if (banner.loading && now_ >= banner.readyAt) {
            banner.loading = false;
            banner.loaded = true;
        }
        // Runs for every banner, not just one that finished loading, so a missing view of a
        // visible banner is drawn again.
        RefreshBanner(name, banner);
    }
    if (showing_) {
        if (!showing_->countdownDone) {
            showing_->countdown -= dt;
            if (showing_->countdown <= 0) {
                showing_->countdown = 0;
                showing_->countdownDone = true;
                // The reward is queued before Close can queue the hidden notification below. With
                // headless settings, one step after a show delivers displayed, reward and hidden
                // in that order.
                if (showing_->info.format == AdFormat::Rewarded)
                    Queue([this, info = showing_->info] {
                        Notifications().rewardedReceivedReward.Raise(info.adUnitIdentifier,
                                                                     AdReward{"coins", 1}, info);
                    });
            }
        }
        if (showing_->countdownDone && options_.autoClose)
            Close();
        else
            RefreshOverlay();
    }
    // Listeners may queue more (a reload, another show); those wait for the next frame.
    delivering_.swap(pending_);
    // Listeners add to pending_, never to the vector being walked, so the loop stays valid. A show
    // made from a listener takes effect at once, but its displayed notification waits for the next
    // step.
    for (auto& notify : delivering_)
        notify();
    // Leaves an empty vector for the next swap; otherwise old notifications would return to
    // pending_ and be delivered again.
    delivering_.clear();
}

}  // namespace sb
