/*
 * Runs the consent window and builds its template. The build function creates the panel and its
 * two buttons, then adds the component and hands it the buttons through SetButtons. SetUp comes
 * after that, since it attaches its click listeners only to buttons already set. Destruction takes
 * the listeners off again.
 */
#include "toolkit/UserConsentUI.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/sdk/IUrlOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ShapeLibrary.h"
#include "platform/ui/TouchReceiver.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "toolkit/TarnGamesLoger.h"

namespace sb {

void UserConsentUI::Awake() {
    // The component sits on the window's root, so keeping its owner keeps the whole window.
    GetWorld().KeepAcrossScenes(Owner());
}

void UserConsentUI::SetButtons(Button* continueButton, Button* privacyPolicy) {
    _continue = continueButton;
    _privacyPolicy = privacyPolicy;
}

// Can be called again: the old listeners go first, so one click still runs each handler once, with
// the new link and callback.
void UserConsentUI::SetUp(std::string link, std::function<void()> callback) {
    RemoveListeners();
    _link = std::move(link);
    _callback = std::move(callback);
    if (Button* b = _continue.Get()) continueToken_ = b->AddClickListener([this] { OnContinuePressed(); });
    if (Button* b = _privacyPolicy.Get())
        privacyToken_ = b->AddClickListener([this] { OnPrivacyPolicyPressed(); });
}

void UserConsentUI::OnContinuePressed() {
    if (IsDestroyPending() || Owner().IsDestroyPending()) return;  // already accepted this frame
    // The callback runs before Destroy, so the window still exists while it works. With an empty
    // callback the window just closes.
    if (_callback) _callback();
    GetWorld().Destroy(Owner());
}

void UserConsentUI::OnPrivacyPolicyPressed() {
    // Checked before the opener is looked up, so a refused link is reported even in a build that
    // has no opener. The message leaves the link itself out.
    if (!IsWebAddress(_link)) {
        TarnGamesLoger::DebugError(
            "[Consent] The privacy policy link is not an http or https address; not opened");
        return;
    }
    IUrlOpener* opener = GetWorld().Service<IUrlOpener>();
    if (!opener) {
        Log::Warning("[Consent] this build cannot open web addresses");
        return;
    }
    opener->OpenUrl(_link);
}

// A token of 0 means no listener is attached, and a button that no longer exists is skipped.
// Zeroing both tokens lets SetUp and OnDestroy each call this without removing a listener twice.
void UserConsentUI::RemoveListeners() {
    if (Button* b = _continue.Get(); b && continueToken_) b->RemoveClickListener(continueToken_);
    if (Button* b = _privacyPolicy.Get(); b && privacyToken_) b->RemoveClickListener(privacyToken_);
    continueToken_ = privacyToken_ = 0;
}

void UserConsentUI::OnDestroy() {
    RemoveListeners();
}

namespace {

constexpr Color kBackdrop{0.03f, 0.04f, 0.08f, 0.75f};
constexpr Color kPanel{0.12f, 0.14f, 0.22f, 1.0f};
constexpr Color kAccent{0.30f, 0.52f, 0.95f, 1.0f};
constexpr Color kQuiet{0.22f, 0.25f, 0.36f, 1.0f};
constexpr Color kText{0.85f, 0.88f, 0.95f, 1.0f};

void BuildConsentWindow(GameObject& root) {
    World& world = root.GetWorld();
    root.Add<UiRect>();
    root.Add<Canvas>().SetSortingOrder(30000);
    root.Add<TouchReceiver>();
    Transform* t = &root.GetTransform();
    Image& backdrop = MakeImage(world, "Backdrop", t, {}, {}, kBackdrop);
    UiRect::Of(backdrop.Owner()).FillParent();
    ShapeLibrary& shapes = UiSystem::Of(world).Shapes();
    Image& panel = MakeImage(world, "Panel", t, {}, {900, 900}, kPanel, shapes.RoundedRect(36));
    // The texts and buttons are parented to the panel, so their offsets are relative to it and
    // they move with it.
    Transform* p = &panel.GetTransform();
    Label& title = MakeLabel(world, "Title", p, "Your privacy", 62, {0, 340}, {800, 100});
    title.SetBold(true);
    Label& body = MakeLabel(world, "Body", p,
                            "We use your data to show adverts and to learn how the game is played. "
                            "Read our privacy policy to see what is collected and why.",
                            40, {0, 90}, {780, 340});
    body.SetWrap(true);
    body.SetColor(kText);
    Button& privacy = MakeButton(world, "PrivacyPolicy", p, "Privacy policy", {0, -170}, {560, 110}, kQuiet);
    Button& accept = MakeButton(world, "Continue", p, "Continue", {0, -320}, {560, 120}, kAccent);
    // Added last because both buttons must exist by now. Clicks do nothing until SetUp attaches
    // the listeners.
    root.Add<UserConsentUI>().SetButtons(&accept, &privacy);
}

}  // namespace

TemplatePtr MakeUserConsentTemplate() {
    return MakeTemplate("UserConsentUI", BuildConsentWindow);
}

}  // namespace sb
