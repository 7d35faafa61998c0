/*
 * Waits on delayed callbacks until the game and the screen manager exist, lets the scene settle,
 * then brings up one screen chosen by a string key. OpenScreenWhenReady starts the chain and Poll
 * reschedules itself, carrying the key and a flag for the settling wait. Keys for the menu and the
 * run act on the live game; the others clear the screens first, then build a preview canvas or go
 * through the screen manager. The callbacks hold the world by reference, so it must still exist
 * whenever one runs.
 */
#include "app/DeveloperScreens.h"

#include <any>
#include <iterator>
#include <memory>

#include "content/MetaScreenTemplates.h"
#include "content/ScreenKit.h"
#include "economy/SkinManager.h"
#include "gameplay/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/TouchReceiver.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiRect.h"
#include "ui/framework/UiScreenManager.h"
#include "ui/screens/ButtonSettings.h"
#include "ui/screens/MainMenuScreen.h"

namespace sb {

namespace {

constexpr float kPollSeconds = 0.1f;
constexpr float kSettleSeconds = 0.4f;  // the level scene's own first screens have been asked for

void ShowRouletteHost(World& world) {
    Canvas& canvas = MakeCanvas(world, "RoulettePreview", 100);
    Transform& t = canvas.GetTransform();
    const kit::Palette& p = kit::PaletteFor();
    kit::Backdrop(world, t, p.backdrop);
    Image& panel = kit::Panel(world, "Panel", &t, {0, 0}, {980, 900}, p.panel, 56);
    kit::Text(world, "Title", &panel.GetTransform(), "TRACK COMPLETE", kit::type::kTitle, {0, 340},
              {900, 100}, p.gold, true);
    kit::Text(world, "Hint", &panel.GetTransform(), "Stop the arrow to multiply your coins",
              kit::type::kCaption, {0, 260}, {900, 50}, p.textDim);
    // The roulette is given the TouchReceiver found on this canvas's own object, so the canvas has
    // to be made first.
    BuildRoulette(world, panel.GetTransform(), {0, -40}, canvas.Owner().Find<TouchReceiver>());
}

// The screen kit on one sheet: palette, type, buttons and every generated icon.
void ShowKitSheet(World& world) {
    using namespace kit;
    Canvas& canvas = MakeCanvas(world, "KitSheet", 100);
    Transform& t = canvas.GetTransform();
    const Palette& p = PaletteFor();
    Backdrop(world, t, Color{p.backdrop.r, p.backdrop.g, p.backdrop.b, 1});
    Text(world, "Title", &t, "SCREEN KIT", type::kTitle, {0, 840}, {900, 100}, p.text, true);
    Text(world, "Heading", &t, "Heading 54", type::kHeading, {0, 740}, {900, 70}, p.gold, true);
    Text(world, "Body", &t, "Body text 40, dim captions 32", type::kBody, {0, 670}, {900, 60}, p.textDim);
    const Color swatches[] = {p.panel, p.card, p.accent, p.gold, p.advert, p.success, p.danger, p.textDim};
    // The bound must match the swatches array. Centres run from x = -420 to 420 in steps of 120,
    // leaving 20 between the 100-wide squares.
    for (int i = 0; i < 8; ++i)
        Panel(world, "Swatch", &t, {-420 + 120.0f * float(i), 560}, {100, 100}, swatches[i], 24);
    Image& panel = Panel(world, "Panel", &t, {0, 50}, {980, 800}, p.panel, 56);
    Transform& pt = panel.GetTransform();
    auto style = [](Color c, Icon icon) {
        ButtonStyle s;
        s.color = c;
        s.hasIcon = true;
        s.icon = icon;
        return s;
    };
    MakeKitButton(world, "Play", &pt, "PLAY", {-230, 280}, {420, 130}, style(p.success, Icon::Play));
    MakeKitButton(world, "Buy", &pt, "1500", {230, 280}, {420, 130}, style(p.gold, Icon::Coin));
    MakeKitButton(world, "Advert", &pt, "FREE", {-230, 110}, {420, 130}, style(p.advert, Icon::Video));
    MakeKitButton(world, "Main", &pt, "CONTINUE", {230, 110}, {420, 130}, style(p.accent, Icon::Arrow));
    const Icon icons[] = {Icon::Coin,      Icon::Wings,    Icon::Star,        Icon::Pause,    Icon::Sound,
                          Icon::Vibration, Icon::Shop,     Icon::Tracks,      Icon::Calendar, Icon::Play,
                          Icon::Close,     Icon::Lock,     Icon::Check,       Icon::Gift,     Icon::Video,
                          Icon::Arrow,     Icon::SoundOff, Icon::VibrationOff};
    // Seven icons to a row: i = 9 falls in column 2 of row 1, at x = -120 and y = -190. Odd
    // indexes take the card colour, even ones the accent.
    for (int i = 0; i < int(std::size(icons)); ++i)
        MakeIconButton(world, "Icon", &pt, icons[i],
                       {-360 + 120.0f * float(i % 7), -60 - 130.0f * float(i / 7)}, 100,
                       i % 2 ? p.card : p.accent);
    CoinBadge(world, t, {-300, -500}, p);
}

// `seen` turns true only on the pass scheduled after both singletons were found. If either is
// missing on that pass, polling starts over with false and the settling wait is served again. Each
// callback captures its own copy of the key, because the parameter is gone once this call returns.
void Poll(World& world, std::string key, bool seen) {
    GameManager* game = GameManager::Instance();
    UiScreenManager* screens = UiScreenManager::Instance(world);
    if (!game || !screens) {
        world.Delay(
            nullptr, kPollSeconds, [&world, key] { Poll(world, key, false); }, false);
        return;
    }
    if (!seen) {
        world.Delay(
            nullptr, kSettleSeconds, [&world, key] { Poll(world, key, true); }, false);
        return;
    }
    // The run's own screens are shown as a player meets them: the menu as the scene opens, the HUD in
    // a started run, the pause and lose screens over a run that is paused or has fallen.
    if (key == "MainMenu") return;
    if (key == "Settings") {  // the menu with its settings panel folded out
        MainMenuScreen* menu = screens->GetActiveScreen<MainMenuScreen>("MainMenu");
        ButtonSettings* settings = menu ? menu->Owner().FindInChildren<ButtonSettings>() : nullptr;
        if (!settings) {
            Log::Error("--open-screen Settings: the main menu is not up");
            return;
        }
        // Pressed only when closed, so a panel that is already open is left as it is.
        if (!settings->IsOpen()) settings->PressSettings();
        return;
    }
    // All three keys start the run. "Ingame" stops there, while the other two act 1.5 s later,
    // when there is a run to pause or to lose.
    if (key == "Ingame" || key == "PauseScreen" || key == "Lose") {
        game->LevelStart();
        if (key == "Ingame") return;
        world.Delay(
            nullptr, 1.5f,
            [&world, key] {
                // Both singletons are fetched again instead of captured, since either may have
                // gone during the delay.
                GameManager* g = GameManager::Instance();
                UiScreenManager* s = UiScreenManager::Instance(world);
                if (!g || !s) return;
                if (key == "PauseScreen") g->SetPause(true);
                if (key != "Lose") return;
                g->Fall();
                if (!s->IsScreenActive("Lose")) g->Fall();  // the first fall was a wing rescue
            },
            true);
        return;
    }
    // The keys handled above have returned by now, so the live menu and run keep their screens;
    // only the previews below start from a cleared stage.
    screens->HideAllScreensImmediately({});
    if (key == "Roulette") {
        ShowRouletteHost(world);
        return;
    }
    if (key == "Kit") {
        ShowKitSheet(world);
        return;
    }
    // Stays empty for every key except "Character", which stores a SkinSettingsPtr.
    std::any data;
    if (key == "Character") {
        SkinManager* skins = SkinManager::Instance();
        // A missing skin manager and a manager with no skin to offer both give null and end in the
        // same message, with the other screens already hidden.
        SkinSettingsPtr skin = skins ? skins->GetWinSkin() : nullptr;
        if (!skin) {
            Log::Error("--open-screen Character: no skin is left to win");
            return;
        }
        data = skin;
    }
    if (!screens->ShowScreen(key, std::move(data))) Log::Error("--open-screen: no screen '" + key + "'");
}

}  // namespace

void OpenScreenWhenReady(World& world, std::string key) {
    // The first check runs inside this call; only the later ones are delayed.
    Poll(world, std::move(key), false);
}

}  // namespace sb
