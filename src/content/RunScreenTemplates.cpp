#include "content/RunScreenTemplates.h"

#include <iterator>
#include <string>
#include <vector>

#include "content/MetaScreenTemplates.h"
#include "content/ScreenKit.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClipRect.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ShapeLibrary.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TouchReceiver.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "ui/framework/NonDrawingGraphic.h"
#include "ui/framework/ScreenTemplateParts.h"
#include "ui/framework/ScreenTemplateRegistry.h"
#include "ui/screens/ButtonSettings.h"
#include "ui/screens/CoinsView.h"
#include "ui/screens/InGameScreen.h"
#include "ui/screens/LoseScreen.h"
#include "ui/screens/MainMenuScreen.h"
#include "ui/screens/PauseScreen.h"
#include "ui/screens/ProgressLevel.h"
#include "ui/screens/ProgressScore.h"
#include "ui/screens/RWDisk.h"
#include "ui/screens/SwapSprite.h"
#include "ui/screens/SwitchKnob.h"
#include "ui/screens/TapRect.h"
#include "ui/screens/WinScreen.h"

namespace sb {

namespace {

using namespace kit;

constexpr Color kEasy{0.25f, 0.86f, 0.55f, 1};
constexpr Color kNormal{1.0f, 0.79f, 0.29f, 1};
constexpr Color kHard{1.0f, 0.36f, 0.45f, 1};
constexpr Color kStarEmpty{1, 1, 1, 0.16f};

GameObject& Stretch(World& world, Transform& parent, const char* name) {
    GameObject& o = MakeUiObject(world, name, &parent);
    UiRect::Of(o).FillParent();
    return o;
}

// Puts a rectangle at a corner (or edge) of its parent: anchor and pivot at `corner` (0..1 each).
void Pin(GameObject& o, Vector2 corner, Vector2 offset) {
    UiRect& r = UiRect::Of(o);
    r.SetAnchors(corner, corner);
    r.SetPivot(corner);
    r.SetAnchoredPosition(offset);
}

// A bold label with a soft dark copy under it, readable over the bright track; both sit in a holder
// object (returned in `holder`) so they scale and move together.
Label& ShadowedText(World& world, std::string name, Transform& parent, std::string_view text, float size,
                    Vector2 position, Vector2 box, Color color, GameObject** holder = nullptr) {
    GameObject& h = MakeUiObject(world, name, &parent, position, box);
    Label& shadow =
        Text(world, "Shadow", &h.GetTransform(), text, size, {0, -6}, box, Color{0, 0, 0, 0.35f}, true);
    Label& label = Text(world, "Text", &h.GetTransform(), text, size, {}, box, color, true);
    h.Add<LabelEcho>().SetParts(&label, &shadow);  // the shadow follows a text set later (the score)
    if (holder) *holder = &h;
    return label;
}

// The icon image of a kit icon button.
Image* ButtonIcon(Button& button) {
    for (Transform* child : button.GetTransform().Children())
        if (child->Owner().Name() == "Icon") return child->Owner().Find<Image>();
    return nullptr;
}

// A horizontal bar: a dark rounded track and an image filled from the left over it.
Image& FillBar(World& world, std::string name, Transform& parent, Vector2 position, Vector2 size,
               Color fill) {
    Image& track = Panel(world, name, &parent, position, size + Vector2{12, 12}, Color{0, 0, 0, 0.35f},
                         int(size.y / 2 + 6), false);
    track.SetRaycastTarget(false);
    Image& bar =
        MakeImage(world, "Fill", &track.GetTransform(), {}, size, fill, RoundSprite(world, int(size.y / 2)));
    bar.SetMode(ImageMode::Sliced);
    bar.SetFillMethod(FillMethod::Horizontal);
    bar.SetFillAmount(0);
    bar.SetRaycastTarget(false);
    return bar;
}

// ---------------------------------------------------------------- HUD

void BuildIngame(GameObject& root) {
    World& world = root.GetWorld();
    BuildScreenRoot(root);
    Transform& t = root.GetTransform();

    GameObject& content = Stretch(world, t, "Content");
    UiGroup& group = content.Add<UiGroup>();
    Transform& c = content.GetTransform();

    // Top: the level's place in the catalogue, then the score bar with its three stars.
    GameObject& top = MakeUiObject(world, "Top", &c, {}, {1080, 300});
    Pin(top, {0.5f, 1}, {0, -40});
    Transform& tt = top.GetTransform();
    Image& levelBar = FillBar(world, "LevelBar", tt, {0, -40}, {560, 18}, ScreenPalette().success);
    levelBar.Owner().Add<ProgressLevel>().Configure(
        &levelBar, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f});
    Image& scoreBar = FillBar(world, "ScoreBar", tt, {0, -100}, {640, 26}, ScreenPalette().gold);
    std::vector<Image*> stars;
    for (float f : {0.2f, 0.5f, 0.8f}) {
        const float x = -320 + 640 * f;
        Image& back = MakeImage(world, "StarBack", &tt, {x, -100}, {74, 74}, Color{0, 0, 0, 0.45f},
                                IconSprite(world, Icon::Star));
        back.SetRaycastTarget(false);
        stars.push_back(&IconImage(world, "Star", &tt, Icon::Star, {x, -100}, 62, Color::White()));
    }
    scoreBar.Owner().Add<ProgressScore>().Configure(ScreenPalette().gold, &scoreBar, stars);

    GameObject* scoreHolder = nullptr;
    Label& score =
        ShadowedText(world, "Score", tt, "0", 150, {0, -230}, {700, 170}, Color::White(), &scoreHolder);
    Label& combo = Text(world, "Combo", &c, "X1", type::kBody + 4, {}, {300, 60}, ScreenPalette().gold, true);
    Pin(combo.Owner(), {0.5f, 1}, {0, -515});  // under the score, however tall the screen

    // Grade labels in the middle of the screen, hidden by scale until a landing shows one.
    InGameScreen::Parts parts;
    struct Grade {
        ScoreType type;
        const char* text;
        Color color;
    };
    const Grade grades[] = {{ScoreType::Simple, "+1", Color{0.8f, 0.9f, 1, 1}},
                            {ScoreType::Great, "GREAT", Color{0.55f, 0.85f, 1, 1}},
                            {ScoreType::Perfect, "PERFECT!", ScreenPalette().gold}};
    for (const Grade& g : grades) {
        GameObject* holder = nullptr;
        ShadowedText(world, std::string("Grade") + g.text, c, g.text, 96, {0, 250}, {900, 130}, g.color,
                     &holder);
        parts.scoreTypePrefabs.push_back({g.type, Ref<UiRect>(&UiRect::Of(*holder))});
    }

    // Wings at the top left, with the rescue countdown beside them.
    GameObject& wings = MakeUiObject(world, "Wings", &c, {}, {220, 120});
    Pin(wings, {0, 1}, {36, -150});
    Image& wingPill =
        Panel(world, "WingPill", &wings.GetTransform(), {0, 0}, {120, 120}, Color{0, 0, 0, 0.3f}, 60, false);
    wingPill.SetRaycastTarget(false);
    Image& wingIcon =
        IconImage(world, "WingIcon", &wingPill.GetTransform(), Icon::Wings, {}, 86, Color::White());
    // The rescue countdown under the wings (beside them it would cover the level bar's start).
    GameObject& countdown =
        MakeUiObject(world, "WingCountdown", &wings.GetTransform(), {0, -135}, {100, 100});
    Image& ring = MakeImage(world, "Ring", &countdown.GetTransform(), {}, {100, 100}, ScreenPalette().accent,
                            UiSystem::Of(world).Shapes().Circle(128));
    ring.SetRaycastTarget(false);
    Label& timer = Text(world, "Timer", &countdown.GetTransform(), "3", type::kHeading, {0, 2}, {100, 100},
                        Color::White(), true);
    countdown.SetActive(false);

    // Pause at the top right.
    Button& pause = MakeIconButton(world, "Pause", &c, Icon::Pause, {}, 120, Color{0, 0, 0, 0.3f});
    Pin(pause.Owner(), {1, 1}, {-36, -150});

    // The coin counter sits outside the faded content: it shows on the menu and slides away in the run.
    GameObject& coinsHolder = MakeUiObject(world, "CoinsHolder", &t, {}, {320, 100});
    Pin(coinsHolder, {1, 1}, {0, -40});
    // The pill keeps 20 units from the right edge of its 320-unit row, so the counter's slide of
    // CoinsView::kHiddenX takes all of it off the screen.
    GameObject& coins = MakeUiObject(world, "Coins", &coinsHolder.GetTransform(), {}, {320, 100});
    Image& pill =
        Panel(world, "Pill", &coins.GetTransform(), {10, 0}, {280, 96}, Color{0, 0, 0, 0.35f}, 48, false);
    pill.SetRaycastTarget(false);
    IconImage(world, "Coin", &pill.GetTransform(), Icon::Coin, {-84, 0}, 70, ScreenPalette().gold);
    Label& amount = Text(world, "Amount", &pill.GetTransform(), "0", type::kHeading - 8, {50, 2}, {170, 90},
                         ScreenPalette().text, true);
    amount.SetAlignment(TextAlign::MiddleLeft);
    coins.Add<CoinsView>().SetTextAmount(&amount);

    parts.textScore = &score;
    parts.scoreRect = &UiRect::Of(*scoreHolder);
    parts.textCombo = &combo;
    parts.wingImage = &wingIcon;
    parts.wingContainer = &countdown;
    parts.pauseButton = &pause;
    parts.wingTimer = &timer;
    parts.canvasGroup = &group;
    root.Add<InGameScreen>().SetParts(parts);
}

// ---------------------------------------------------------------- main menu

struct VolumeControl {
    Slider* slider = nullptr;
    Label* value = nullptr;
};

// One volume of the settings panel: its name and percentage above a slider track with an accent fill
// and a round handle. The touch area is the track's whole row, so a fingertip need not hit the thin
// track itself; the handle's half width overhangs the ends.
VolumeControl VolumeSlider(World& world, Transform& parent, const char* name, const char* caption, float x) {
    ShapeLibrary& shapes = UiSystem::Of(world).Shapes();
    GameObject& block = MakeUiObject(world, name, &parent, {}, {230, 110});
    Pin(block, {0, 1}, {x, 0});
    Transform& bt = block.GetTransform();
    Label& label =
        Text(world, "Caption", &bt, caption, 26, {-40, 24}, {150, 44}, ScreenPalette().textDim, true);
    label.SetAlignment(TextAlign::MiddleLeft);
    Label& value = Text(world, "Value", &bt, "100%", 26, {60, 24}, {110, 44}, Color::White(), true);
    value.SetAlignment(TextAlign::MiddleRight);
    GameObject& row = MakeUiObject(world, "Slider", &bt, {0, -22}, {190, 64});
    row.Add<NonDrawingGraphic>();
    Slider& slider = row.Add<Slider>();
    Image& track = MakeImage(world, "Track", &row.GetTransform(), {}, {190, 14}, Color{1, 1, 1, 0.22f},
                             shapes.RoundedRect(14));
    track.SetRaycastTarget(false);
    Image& fill = MakeImage(world, "Fill", &track.GetTransform(), {}, {}, ScreenPalette().accent,
                            shapes.RoundedRect(14));
    UiRect::Of(fill.Owner()).SetAnchors({0, 0}, {1, 1});
    UiRect::Of(fill.Owner()).SetOffsets({}, {});
    fill.SetRaycastTarget(false);
    Image& handle =
        MakeImage(world, "Handle", &track.GetTransform(), {}, {40, 40}, Color::White(), shapes.Circle(128));
    UiRect::Of(handle.Owner()).SetAnchors({1, 0.5f}, {1, 0.5f});
    handle.SetRaycastTarget(false);
    slider.SetFillRect(&UiRect::Of(fill.Owner()));
    slider.SetHandleRect(&UiRect::Of(handle.Owner()));
    return {&slider, &value};
}

Button& RoundMenuButton(World& world, Transform& parent, const char* name, Icon icon, const char* caption,
                        Vector2 position, Color color) {
    Button& b = MakeIconButton(world, name, &parent, icon, position, 170, color);
    Text(world, "Caption", &b.GetTransform(), caption, type::kCaption, {0, -125}, {260, 50},
         ScreenPalette().text, true);
    return b;
}

// The promotional disc beside the play disc: a card like the track card holding a record sleeve with
// the offered track's cover, the record peeking out of it, the track's name and a "FREE" advert pill.
// The whole card is the disc's button; it stays at scale 0 (unseen, untouchable) while no track can be
// offered.
void BuildMenuDisk(World& world, Transform& body) {
    GameObject& holder = MakeUiObject(world, "RWDisk", &body, {335, -110}, {250, 340});
    Transform& h = holder.GetTransform();
    Panel(world, "Card", &h, {}, {250, 340}, Color{0.07f, 0.09f, 0.22f, 0.78f}, 36);
    const Vector2 sleeveAt{-22, 62};
    Image& record = MakeImage(world, "Record", &h, sleeveAt + Vector2{52, 0}, {150, 150},
                              Color{0.03f, 0.03f, 0.06f, 1}, UiSystem::Of(world).Shapes().Circle(256));
    record.SetRaycastTarget(false);
    for (float d : {128.0f, 104.0f}) {
        Image& groove = MakeImage(world, "Groove", &record.GetTransform(), {}, {d, d}, Color{1, 1, 1, 0.14f},
                                  UiSystem::Of(world).Shapes().Circle(256));
        groove.SetRaycastTarget(false);
        Image& inner = MakeImage(world, "Vinyl", &groove.GetTransform(), {}, {d - 6, d - 6},
                                 Color{0.03f, 0.03f, 0.06f, 1}, UiSystem::Of(world).Shapes().Circle(256));
        inner.SetRaycastTarget(false);
    }
    Image& centre = MakeImage(world, "RecordLabel", &record.GetTransform(), {}, {42, 42},
                              ScreenPalette().advert, UiSystem::Of(world).Shapes().Circle(128));
    centre.SetRaycastTarget(false);
    Image& sleeve =
        MakeImage(world, "Sleeve", &h, sleeveAt, {150, 150}, Color{1, 1, 1, 0.9f}, RoundSprite(world, 20));
    sleeve.SetMode(ImageMode::Sliced);
    sleeve.SetRaycastTarget(false);
    Image& art = MakeImage(world, "Art", &sleeve.GetTransform(), {}, {138, 138});
    art.SetRaycastTarget(false);
    Label& name = Text(world, "SongName", &h, "", 28, {0, -52}, {230, 76}, Color::White(), true);
    Image& pill = Panel(world, "Free", &h, {0, -128}, {190, 56}, ScreenPalette().advert, 28, false);
    pill.SetRaycastTarget(false);
    IconImage(world, "Video", &pill.GetTransform(), Icon::Video, {-50, 0}, 34, Color::White())
        .SetRaycastTarget(false);
    Text(world, "Text", &pill.GetTransform(), "FREE", type::kCaption - 4, {18, 2}, {110, 50}, Color::White(),
         true);
    holder.Add<Button>();
    holder.Add<PressPunch>();
    holder.Add<RWDisk>().SetParts(&art, &name);
}

// The wing offered for an advert while none is stored: a card at the play disc's left, the promotional
// disc's mirror (the ball waits under the disc, so a wide button there would cover it), holding the
// wings on a soft disc, their name and a "FREE" advert pill. The whole card is the button.
Button& BuildWingCard(World& world, Transform& body) {
    GameObject& holder = MakeUiObject(world, "WingButton", &body, {-335, -110}, {250, 340});
    Transform& h = holder.GetTransform();
    Panel(world, "Card", &h, {}, {250, 340}, Color{0.07f, 0.09f, 0.22f, 0.78f}, 36);
    Image& halo = MakeImage(world, "Halo", &h, {0, 62}, {150, 150}, Color{1, 1, 1, 0.12f},
                            UiSystem::Of(world).Shapes().Circle(256));
    halo.SetRaycastTarget(false);
    IconImage(world, "Wings", &halo.GetTransform(), Icon::Wings, {}, 120, Color::White());
    Text(world, "Name", &h, "EXTRA WING", 28, {0, -52}, {230, 76}, Color::White(), true);
    Image& pill = Panel(world, "Free", &h, {0, -128}, {190, 56}, ScreenPalette().advert, 28, false);
    pill.SetRaycastTarget(false);
    IconImage(world, "Video", &pill.GetTransform(), Icon::Video, {-50, 0}, 34, Color::White());
    Text(world, "Text", &pill.GetTransform(), "FREE", type::kCaption - 4, {18, 2}, {110, 50}, Color::White(),
         true);
    Button& button = holder.Add<Button>();
    holder.Add<PressPunch>();
    return button;
}

// What BuildMainMenu (with its wing card and disc) asks the kit for, at the sizes the kit draws them:
// an icon image over 96 units is drawn at 256 pixels, others and the icon buttons' at 128. A picture
// left out here is drawn in the menu's build, as without the list.
struct MainMenuPicture {
    enum class Kind { Icon, Circle, Shadow, RoundedRect, Gear } kind;
    Icon icon;
    int size;
};
constexpr MainMenuPicture kMainMenuPictures[] = {
    {MainMenuPicture::Kind::Icon, Icon::Play, 256},
    {MainMenuPicture::Kind::Icon, Icon::Wings, 256},
    {MainMenuPicture::Kind::Icon, Icon::Tracks, 128},
    {MainMenuPicture::Kind::Icon, Icon::Shop, 128},
    {MainMenuPicture::Kind::Icon, Icon::Calendar, 128},
    {MainMenuPicture::Kind::Icon, Icon::Video, 128},
    {MainMenuPicture::Kind::Icon, Icon::Sound, 128},
    {MainMenuPicture::Kind::Icon, Icon::SoundOff, 128},
    {MainMenuPicture::Kind::Icon, Icon::Vibration, 128},
    {MainMenuPicture::Kind::Icon, Icon::VibrationOff, 128},
    {MainMenuPicture::Kind::Circle, Icon::Coin, 256},
    {MainMenuPicture::Kind::Circle, Icon::Coin, 128},
    {MainMenuPicture::Kind::Shadow, Icon::Coin, 0},
    {MainMenuPicture::Kind::Gear, Icon::Coin, 128},
    {MainMenuPicture::Kind::RoundedRect, Icon::Coin, 26},
    // The HUD's, built with the level scene and waiting under the menu.
    {MainMenuPicture::Kind::Icon, Icon::Star, 128},
    {MainMenuPicture::Kind::Icon, Icon::Wings, 128},
    {MainMenuPicture::Kind::Icon, Icon::Pause, 128},
};

void BuildMainMenu(GameObject& root) {
    World& world = root.GetWorld();
    BuildScreenRoot(root);
    Transform& t = root.GetTransform();
    GameObject& bodyObject = Stretch(world, t, "Body");
    UiGroup& group = bodyObject.Add<UiGroup>();
    Transform& body = bodyObject.GetTransform();

    // The start area lies under everything else on the menu: a press anywhere but on a button starts.
    GameObject& tapArea = Stretch(world, body, "TapRect");
    tapArea.Add<TouchArea>();
    TapRect& tap = tapArea.Add<TapRect>();

    // A soft shade behind the title so it reads over any style's sky, and one under the meta buttons.
    // Each reaches from its screen edge (and a little past it) to the middle part, however tall the
    // screen: a shade that ends short of an edge shows as a band. The title's shade is darkest behind
    // the title and clear at the top, where the coin counter (drawn under the menu) sits.
    constexpr Color kShade{0.02f, 0.03f, 0.1f, 0};
    Image& shade =
        MakeImage(world, "TopShade", &body, {}, {}, Color::White(),
                  GradientSprite(world, kShade, Color{kShade.r, kShade.g, kShade.b, 0.5f}, kShade));
    UiRect::Of(shade.Owner()).SetAnchors({0, 0.5f}, {1, 1});
    UiRect::Of(shade.Owner()).SetOffsets({-20, 200}, {20, 20});
    shade.SetRaycastTarget(false);
    Image& lowShade = MakeImage(world, "BottomShade", &body, {}, {}, Color::White(),
                                GradientSprite(world, kShade, Color{kShade.r, kShade.g, kShade.b, 0.6f}));
    UiRect::Of(lowShade.Owner()).SetAnchors({0, 0}, {1, 0.5f});
    UiRect::Of(lowShade.Owner()).SetOffsets({-20, -20}, {20, -420});
    lowShade.SetRaycastTarget(false);

    ShadowedText(world, "Logo", body, "SKYBEAT", 150, {0, 610}, {1000, 180}, Color::White());
    Text(world, "Tagline", &body, "hop to the beat", type::kCaption, {0, 505}, {700, 50},
         ScreenPalette().textDim, true);

    Image& card =
        Panel(world, "TrackCard", &body, {0, 300}, {760, 210}, Color{0.07f, 0.09f, 0.22f, 0.78f}, 44);
    card.SetRaycastTarget(false);
    IconImage(world, "Note", &card.GetTransform(), Icon::Tracks, {-300, 0}, 90, ScreenPalette().accent);
    Label& song = Text(world, "SongName", &card.GetTransform(), "", type::kHeading, {40, 36}, {580, 70},
                       Color::White(), true);
    Label& difficulty = Text(world, "Difficulty", &card.GetTransform(), "", type::kCaption, {40, -40},
                             {580, 50}, kEasy, true);

    // Tap to play: a play disc with the words under it, both clear above the ball waiting on its
    // first platform (lower on the screen the taller it is).
    Image& disc = MakeImage(world, "PlayDisc", &body, {0, -30}, {200, 200}, Color{1, 1, 1, 0.14f},
                            UiSystem::Of(world).Shapes().Circle(256));
    disc.SetRaycastTarget(false);
    IconImage(world, "Play", &disc.GetTransform(), Icon::Play, {8, 0}, 100, Color::White());
    ShadowedText(world, "TapToPlay", body, "TAP TO PLAY", type::kHeading, {0, -185}, {800, 80},
                 Color::White());

    BuildMenuDisk(world, body);

    // The wing for an advert, while no wing is stored.
    Button& wing = BuildWingCard(world, body);

    // The row of meta buttons.
    Button& tracks = RoundMenuButton(world, body, "TracksButton", Icon::Tracks, "TRACKS", {-300, -600},
                                     ScreenPalette().accent);
    Button& shop =
        RoundMenuButton(world, body, "ShopButton", Icon::Shop, "SKINS", {0, -600}, ScreenPalette().advert);
    Button& daily = RoundMenuButton(world, body, "DailyButton", Icon::Calendar, "DAILY", {300, -600},
                                    ScreenPalette().success);
    Image& badge = MakeImage(world, "Alert", &daily.GetTransform(), {62, 62}, {64, 64},
                             ScreenPalette().danger, UiSystem::Of(world).Shapes().Circle(128));
    badge.SetRaycastTarget(false);
    Text(world, "Mark", &badge.GetTransform(), "!", type::kBody, {0, 2}, {64, 64}, Color::White(), true);

    // The settings panel at the top left: a gear and, folded out to the right, the sound and vibration
    // switches and the audio calibration ("ms"), with the music and effects volumes and the ghost switch
    // in a row below.
    GameObject& settings = MakeUiObject(world, "Settings", &body, {}, {130, 130});
    Pin(settings, {0, 1}, {30, -30});
    GameObject& mask = MakeUiObject(world, "Mask", &settings.GetTransform(), {}, {130, 130});
    Pin(mask, {0, 1}, {0, 0});  // grows right and down from the gear
    mask.Add<ClipRect>();
    Image& panel =
        Panel(world, "Panel", &mask.GetTransform(), {}, {130, 130}, Color{0, 0, 0, 0.35f}, 65, false);
    UiRect::Of(panel.Owner()).FillParent();
    panel.SetRaycastTarget(false);
    auto switchButton = [&](const char* name, Icon on, float x) -> std::pair<Button*, SwapSprite*> {
        Button& b = MakeIconButton(world, name, &mask.GetTransform(), on, {}, 100, ScreenPalette().card);
        Pin(b.Owner(), {0, 1}, {x, -15});
        return {&b, &ButtonIcon(b)->Owner().Add<SwapSprite>()};
    };
    auto [soundButton, soundSwap] = switchButton("Sound", Icon::Sound, 150);
    auto [vibroButton, vibroSwap] = switchButton("Vibration", Icon::Vibration, 270);
    // Under the switches, the music and effects volumes, in one group that dims while sound is off.
    GameObject& volumes = MakeUiObject(world, "Volumes", &mask.GetTransform(), {}, {480, 110});
    Pin(volumes, {0, 1}, {20, -122});
    UiGroup& volumeGroup = volumes.Add<UiGroup>();
    const VolumeControl music = VolumeSlider(world, volumes.GetTransform(), "MusicVolume", "MUSIC", 0);
    const VolumeControl effects =
        VolumeSlider(world, volumes.GetTransform(), "EffectsVolume", "EFFECTS", 250);
    // Off, a switch shows its own icon struck through (a cross would read as the panel's close).
    soundSwap->SetSprites(IconSprite(world, Icon::Sound), IconSprite(world, Icon::SoundOff));
    vibroSwap->SetSprites(IconSprite(world, Icon::Vibration), IconSprite(world, Icon::VibrationOff));
    Button& calibration = MakeIconButton(world, "Calibration", &mask.GetTransform(), Icon::Sound, {}, 100,
                                         ScreenPalette().card);
    Pin(calibration.Owner(), {0, 1}, {390, -15});
    ButtonIcon(calibration)->Owner().SetActive(false);
    Text(world, "Text", &calibration.GetTransform(), "ms", type::kBody, {0, 2}, {100, 100}, Color::White(),
         true);
    // The best run's ghost, beside the volumes: its name over a switch whose knob sits right on an
    // accent track when on, left on a dim one when off. The whole block is the button.
    GameObject& ghost = MakeUiObject(world, "Ghost", &mask.GetTransform(), {}, {110, 110});
    Pin(ghost, {0, 1}, {515, -122});
    ghost.Add<NonDrawingGraphic>();
    Button& ghostButton = ghost.Add<Button>();
    Text(world, "Caption", &ghost.GetTransform(), "GHOST", 26, {0, 24}, {110, 44}, ScreenPalette().textDim,
         true);
    Image& ghostTrack = MakeImage(world, "Track", &ghost.GetTransform(), {0, -22}, {96, 52}, Color::White(),
                                  UiSystem::Of(world).Shapes().RoundedRect(26));
    ghostTrack.SetMode(ImageMode::Sliced);
    ghostTrack.SetRaycastTarget(false);
    Image& ghostKnob = MakeImage(world, "Knob", &ghostTrack.GetTransform(), {}, {42, 42}, Color::White(),
                                 UiSystem::Of(world).Shapes().Circle(128));
    ghostKnob.SetRaycastTarget(false);
    SwitchKnob& ghostSwitch = ghost.Add<SwitchKnob>();
    ghostSwitch.SetParts({&ghostTrack, &UiRect::Of(ghostKnob.Owner()), ScreenPalette().accent,
                          Color{1, 1, 1, 0.22f}, 96 - 52});
    Button& gear =
        MakeIconButton(world, "Gear", &settings.GetTransform(), Icon::Play, {}, 110, ScreenPalette().card);
    ButtonIcon(gear)->SetSprite(UiSystem::Of(world).Shapes().Icon(IconKind::Gear, 128));
    ButtonSettings::Parts sp;
    sp.timeAnimation = 0.35f;
    sp.openWidth = 640;
    sp.openHeight = 240;
    sp.maskRect = &UiRect::Of(mask);
    sp.spriteSound = soundSwap;
    sp.spriteVibro = vibroSwap;
    sp.settingsButton = &gear;
    sp.soundButton = soundButton;
    sp.vibroButton = vibroButton;
    sp.calibrationButton = &calibration;
    sp.musicSlider = music.slider;
    sp.effectsSlider = effects.slider;
    sp.musicText = music.value;
    sp.effectsText = effects.value;
    sp.volumeGroup = &volumeGroup;
    sp.ghostSwitch = &ghostSwitch;
    sp.ghostButton = &ghostButton;
    settings.Add<ButtonSettings>().SetParts(sp);

    MainMenuScreen::Parts parts;
    parts.bodyTransform = &UiRect::Of(bodyObject);
    parts.songNameText = &song;
    parts.difficultyText = &difficulty;
    parts.wingButtonObject = &wing.Owner();
    parts.sevenDaysButtonObject = &daily.Owner();
    parts.tracksButtonTransform = &UiRect::Of(tracks.Owner());
    parts.alert7Days = &badge.Owner();
    parts.canvasGroup = &group;
    parts.difficultyColors = {
        {SongDifficulty::Easy, kEasy}, {SongDifficulty::Normal, kNormal}, {SongDifficulty::Hard, kHard}};
    parts.wingButton = &wing;
    parts.tracksButton = &tracks;
    parts.shopButton = &shop;
    parts.sevenDaysButton = &daily;
    parts.tapRect = &tap;
    root.Add<MainMenuScreen>().SetParts(parts);
}

// ---------------------------------------------------------------- run end and pause

Transform& DialogBody(World& world, GameObject& root, Vector2 size, float y = 0) {
    Transform& t = root.GetTransform();
    Backdrop(world, t, ScreenPalette().backdrop);
    constexpr float kCorner = 56;
    Image& panel = Panel(world, "Panel", &t, {0, y}, size, ScreenPalette().panel, int(kCorner));
    // A thin light edge along the straight part of the panel's top (clear of its round corners, where
    // it would stick out of the panel).
    Image& rim = MakeImage(world, "Rim", &panel.GetTransform(), {0, size.y / 2 - 6},
                           {size.x - 2 * kCorner - 40, 4}, ScreenPalette().rim, RoundSprite(world, 2));
    rim.SetMode(ImageMode::Sliced);
    rim.SetRaycastTarget(false);
    return panel.GetTransform();
}

void BuildLose(GameObject& root) {
    World& world = root.GetWorld();
    BuildScreenRoot(root);
    Transform& p = DialogBody(world, root, {900, 1120});
    Text(world, "Title", &p, "OOPS, YOU FELL!", type::kTitle - 6, {0, 440}, {840, 100}, Color::White(), true);
    Text(world, "Subtitle", &p, "Watch a video to continue your run", type::kCaption, {0, 360}, {800, 50},
         ScreenPalette().textDim);

    // The countdown ring: a faint track, the emptying arc, the digits.
    MakeImage(world, "RingTrack", &p, {0, 90}, {380, 380}, Color{1, 1, 1, 0.1f},
              UiSystem::Of(world).Shapes().Circle(512))
        .SetRaycastTarget(false);
    Image& arc = MakeImage(world, "Ring", &p, {0, 90}, {380, 380}, ScreenPalette().advert,
                           UiSystem::Of(world).Shapes().Circle(512));
    arc.SetFillMethod(FillMethod::Radial);
    arc.SetFillAmount(1);
    arc.SetRaycastTarget(false);
    MakeImage(world, "RingHole", &p, {0, 90}, {320, 320}, ScreenPalette().panel,
              UiSystem::Of(world).Shapes().Circle(512))
        .SetRaycastTarget(false);
    Label& digits = Text(world, "Timer", &p, "3", 170, {0, 96}, {320, 220}, Color::White(), true);

    Button& go = MakeKitButton(world, "Continue", &p, "CONTINUE", {0, -230}, {640, 150},
                               ButtonStyle::Of(ScreenPalette().advert, true, Icon::Video, type::kHeading));
    Button& reload = MakeKitButton(world, "Reload", &p, "NO, THANKS", {0, -420}, {440, 110},
                                   ButtonStyle::Of(ScreenPalette().card, false, Icon::Play, type::kBody));
    reload.Owner().Add<UiGroup>();
    reload.SetInteractable(false);

    LoseScreen::Parts parts;
    parts.timer = 3;
    parts.timerText = &digits;
    parts.progressBar = &arc;
    parts.continueButton = &go;
    parts.reloadButton = &reload;
    root.Add<LoseScreen>().SetParts(parts);
}

void BuildWin(GameObject& root) {
    World& world = root.GetWorld();
    BuildScreenRoot(root);
    Transform& p = DialogBody(world, root, {960, 1500}, 40);
    Text(world, "Title", &p, "TRACK COMPLETE", type::kTitle - 6, {0, 640}, {900, 100}, ScreenPalette().gold,
         true);
    Label& song = Text(world, "SongName", &p, "", type::kHeading, {0, 560}, {880, 70}, Color::White(), true);

    std::vector<Image*> stars;
    const Vector2 places[] = {{-230, 360}, {0, 410}, {230, 360}};
    for (const Vector2& at : places) {
        const float size = at.x == 0 ? 210 : 170;
        MakeImage(world, "StarSlot", &p, at, {size, size}, kStarEmpty, IconSprite(world, Icon::Star, 256))
            .SetRaycastTarget(false);
        Image& star = IconImage(world, "Star", &p, Icon::Star, at, size, ScreenPalette().gold);
        star.SetAlpha(0);
        stars.push_back(&star);
    }

    Text(world, "ScoreCaption", &p, "SCORE", type::kCaption, {0, 210}, {400, 50}, ScreenPalette().textDim,
         true);
    Label& score = Text(world, "Score", &p, "0", 120, {0, 120}, {700, 140}, Color::White(), true);
    Image& record = Panel(world, "NewRecord", &p, {0, 20}, {360, 70}, ScreenPalette().danger, 35, false);
    record.SetRaycastTarget(false);
    Text(world, "Text", &record.GetTransform(), "NEW RECORD!", type::kCaption, {0, 2}, {340, 60},
         Color::White(), true);
    record.Owner().SetActive(false);

    Text(world, "RouletteCaption", &p, "MULTIPLY YOUR COINS", type::kCaption, {0, -95}, {800, 50},
         ScreenPalette().textDim, true);
    BuildRoulette(world, p, {0, -305}, root.Find<TouchReceiver>());

    Button& next = MakeKitButton(world, "Continue", &p, "NO, THANKS", {0, -640}, {440, 110},
                                 ButtonStyle::Of(ScreenPalette().card, false, Icon::Play, type::kBody));

    WinScreen::Parts parts;
    parts.songNameText = &song;
    parts.scoreText = &score;
    parts.newRecordObject = &record.Owner();
    parts.starsImages = stars;
    parts.continueButton = &next;
    root.Add<WinScreen>().SetParts(parts);
}

void BuildPause(GameObject& root) {
    World& world = root.GetWorld();
    BuildScreenRoot(root);
    Transform& p = DialogBody(world, root, {820, 820});
    IconImage(world, "Icon", &p, Icon::Pause, {0, 250}, 130, ScreenPalette().accent);
    Text(world, "Title", &p, "PAUSED", type::kTitle, {0, 110}, {700, 100}, Color::White(), true);
    Button& resume = MakeKitButton(world, "Continue", &p, "RESUME", {0, -90}, {560, 150},
                                   ButtonStyle::Of(ScreenPalette().accent, true, Icon::Play, type::kHeading));
    Button& restart = MakeKitButton(world, "Reload", &p, "RESTART", {0, -270}, {440, 110},
                                    ButtonStyle::Of(ScreenPalette().card, false, Icon::Play, type::kBody));
    root.Add<PauseScreen>().SetButtons(&resume, &restart);
}

}  // namespace

void RegisterRunScreens(ScreenTemplateRegistry& registry) {
    registry.Register("Screens/Ingame", BuildIngame);
    registry.Register("Screens/MainMenu", BuildMainMenu);
    registry.Register("Screens/Lose", BuildLose);
    registry.Register("Screens/Win", BuildWin);
    registry.Register("Screens/PauseScreen", BuildPause);
}

size_t MainMenuPictureCount() {
    return std::size(kMainMenuPictures);
}

SpritePtr DrawMainMenuPicture(World& world, size_t index) {
    if (index >= std::size(kMainMenuPictures)) return nullptr;
    const MainMenuPicture& p = kMainMenuPictures[index];
    switch (p.kind) {
        case MainMenuPicture::Kind::Icon:
            return kit::IconSprite(world, p.icon, p.size);
        case MainMenuPicture::Kind::Circle:
            return UiSystem::Of(world).Shapes().Circle(p.size);
        case MainMenuPicture::Kind::Shadow:
            return kit::ShadowSprite(world);
        case MainMenuPicture::Kind::RoundedRect:
            return UiSystem::Of(world).Shapes().RoundedRect(p.size);
        case MainMenuPicture::Kind::Gear:
            return UiSystem::Of(world).Shapes().Icon(IconKind::Gear, p.size);
    }
    return nullptr;
}

}  // namespace sb
