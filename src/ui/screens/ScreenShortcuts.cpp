/*
 * Maps keyboard presses to screen actions: Escape or Back toggles the pause, Space or Enter
 * triggers the main action of the top screen. Update filters out frames without such a key and
 * moments when input is blocked, then hands over to one of the two methods, which find their
 * screens through the screen manager.
 */
#include "ui/screens/ScreenShortcuts.h"

#include <array>

#include "platform/core/Input.h"
#include "platform/core/World.h"
#include "platform/sdk/AdSimulator.h"
#include "ui/framework/UiEventSystem.h"
#include "ui/framework/UiScreenManager.h"
#include "ui/screens/InGameScreen.h"
#include "ui/screens/MainAction.h"
#include "ui/screens/PauseScreen.h"

namespace sb {

namespace {

// Every screen key of the game: the top-most of them decides what Space and Enter do.
constexpr std::array<std::string_view, 12> kScreenKeys = {"Ingame",      "MainMenu",  "Lose",   "Win",
                                                          "PauseScreen", "Shop",      "Tracks", "7Days",
                                                          "Lucky",       "Character", "Dialog", "Loading"};

// A missing advert service, or one that is not the simulator, makes the cast null and counts as
// not showing.
bool AdvertShowing(World& world) {
    const auto* simulator = dynamic_cast<const AdSimulator*>(world.Service<IAdService>());
    return simulator && simulator->IsShowing();
}

}  // namespace

void ScreenShortcuts::Update() {
    World& world = GetWorld();
    const InputState& in = world.Input();
    const bool pauseKey = in.KeyPressed(Key::Escape) || in.KeyPressed(Key::Back);
    const bool actionKey = in.KeyPressed(Key::Space) || in.KeyPressed(Key::Enter);
    if (!pauseKey && !actionKey) return;
    if (UiEventSystem::Of(world).IsBlocked() || AdvertShowing(world)) return;
    // If both kinds of key go down in the same frame, the pause key wins and the action is
    // dropped.
    if (pauseKey)
        TogglePause();
    else
        PressMainAction();
}

void ScreenShortcuts::TogglePause() {
    UiScreenManager* screens = UiScreenManager::Instance(GetWorld());
    if (!screens) return;
    // An open pause screen is checked first and closed by its own Continue, so the key plays the
    // same sound as the resume button.
    if (PauseScreen* pause = screens->GetActiveScreen<PauseScreen>(PauseScreen::kKey)) {
        pause->Continue();
        return;
    }
    InGameScreen* hud = screens->GetActiveScreen<InGameScreen>(InGameScreen::kKey);
    if (hud && hud->PauseAvailable()) hud->SetPause();
}

void ScreenShortcuts::PressMainAction() {
    UiScreenManager* screens = UiScreenManager::Instance(GetWorld());
    if (!screens) return;
    AnimatedScreen* top = nullptr;
    for (std::string_view key : kScreenKeys) {
        if (!screens->IsScreenActive(key)) continue;
        AnimatedScreen* screen = screens->GetActiveScreen<AnimatedScreen>(key);
        // The comparison is strict, so on equal sorting orders the key listed earlier in
        // kScreenKeys keeps the place.
        if (screen && (!top || screen->SortingOrder() > top->SortingOrder())) top = screen;
    }
    // Only the top screen is asked. If it has no main action the key does nothing, and does not
    // fall through to a screen below; with no active screen the cast of null is null too.
    if (auto* action = dynamic_cast<MainAction*>(top)) action->PressMainAction();
}

}  // namespace sb
