/*
 * Builds the object trees of the shop, tracks, daily rewards, lucky boxes and win-skin screens,
 * and of the roulette. RegisterMetaScreens stores a builder for each screen path, and a builder
 * fills the root object it is given. It lays out the pictures, labels and buttons first, gathers
 * pointers to those the screen works with in a Parts struct, and hands them to the screen's
 * component at the end, when they exist. Skins, track rows and lucky boxes are passed on as
 * templates, because their number is up to the screen. The behaviour is in the components; the
 * code here only arranges.
 */
#include "content/MetaScreenTemplates.h"

#include <string>

#include "content/ScreenKit.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ClipRect.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ShapeLibrary.h"
#include "platform/ui/TouchReceiver.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "ui/framework/ScreenTemplateParts.h"
#include "ui/framework/ScreenTemplateRegistry.h"
#include "ui/screens/CharacterButton.h"
#include "ui/screens/CharacterScreen.h"
#include "ui/screens/LuckyButton.h"
#include "ui/screens/LuckyScreen.h"
#include "ui/screens/MagnetScrollRect.h"
#include "ui/screens/PrizeField.h"
#include "ui/screens/Roulette.h"
#include "ui/screens/ScreenSprites.h"
#include "ui/screens/ShopScreen.h"
#include "ui/screens/SkinPreview.h"
#include "ui/screens/TrackBlock.h"
#include "ui/screens/TracksScreen.h"
#include "ui/screens/WalletLabel.h"
#include "ui/screens/WheelScroll.h"
#include "ui/screens/_7DaysScreen.h"

namespace sb {

namespace {

using namespace kit;

// The backdrop is a child of the root and not of this body, so a screen that moves its body leaves
// the backdrop in place.
Transform& FullScreenBody(World& world, Transform& root, const char* name) {
    GameObject& body = MakeUiObject(world, name, &root);
    UiRect::Of(body).FillParent();
    return body.GetTransform();
}

// A holder of `height` along the top edge (kTop) or along the bottom edge above the banner's strip
// (kBottom) of a full-screen body: what sits in it keeps its distance from that edge on a screen of any
// height. Its children are placed from its centre.
enum class Edge { kTop, kBottom };
Transform& EdgeHolder(World& world, Transform& body, const char* name, Edge edge, float height) {
    GameObject& holder = MakeUiObject(world, name, &body, {}, {Canvas::kReferenceWidth, height});
    UiRect& r = UiRect::Of(holder);
    // Anchor and pivot use the same edge, 1 for the top and 0 for the bottom, so the holder keeps
    // its height and its distance from that edge whatever the height of the body. With mixed
    // values it would drift as the screen gets taller.
    const float y = edge == Edge::kTop ? 1.0f : 0.0f;
    r.SetAnchors({0.5f, y}, {0.5f, y});
    r.SetPivot({0.5f, y});
    r.SetAnchoredPosition({0, edge == Edge::kTop ? 0.0f : kBannerReserve});
    return holder.GetTransform();
}

// The title bar of a full-screen meta screen: the coin badge, the title and the close button, 140 units
// below the top edge. Returns the close button.
Button& MetaTitleBar(World& world, Transform& body, std::string_view title) {
    Transform& top = EdgeHolder(world, body, "Top", Edge::kTop, 280);
    Button& close = TitleBar(world, top, title, 0, ScreenPalette());
    CoinBadge(world, top, {-350, 0}, ScreenPalette());
    return close;
}

// ---------------------------------------------------------------- shop

void BuildSkinEntry(GameObject& root) {
    // Fills one entry of the shop's row. The card takes the touches and carries the
    // CharacterButton; the image and the tick have their raycasts off so that they don't take the
    // touch from it.
    World& world = root.GetWorld();
    UiRect::Of(root).SetSizeDelta({210, 300});
    Transform& t = root.GetTransform();
    Image& card = Panel(world, "Card", &t, {0, 0}, {200, 280}, ScreenPalette().card, 32);
    card.SetRaycastTarget(true);
    // An empty holder with the image 24 units above its centre. The button gets both: a change to
    // the holder's rect carries the image along and leaves that offset as it is.
    GameObject& picture = MakeUiObject(world, "Picture", &card.GetTransform(), {0, 0}, {170, 170});
    Image& image = MakeImage(world, "Image", &picture.GetTransform(), {0, 24}, {170, 170});
    image.SetPreserveAspect(true);
    image.SetRaycastTarget(false);
    Label& percent = Text(world, "Percent", &card.GetTransform(), "+0%", type::kCaption, {0, -104}, {190, 50},
                          ScreenPalette().gold, true);
    GameObject& lock =
        IconImage(world, "Lock", &card.GetTransform(), Icon::Lock, {0, 24}, 80, Color{1, 1, 1, 0.9f}).Owner();
    // Has no graphic of its own; it is the object CharacterButton is given for the unlocked state.
    GameObject& unlocked = MakeUiObject(world, "Unlocked", &card.GetTransform(), {0, 0}, {10, 10});
    Image& used =
        Panel(world, "Used", &card.GetTransform(), {72, 118}, {64, 64}, ScreenPalette().success, 32, false);
    IconImage(world, "Check", &used.GetTransform(), Icon::Check, {}, 40, Color::White());
    used.SetRaycastTarget(false);
    // Starts switched off, so a new entry shows no tick until its state is known.
    used.Owner().SetActive(false);
    CharacterButton::Parts parts;
    parts.imageRect = &UiRect::Of(picture);
    parts.image = &image;
    parts.textPercent = &percent;
    parts.usedObject = &used.Owner();
    parts.unlockedObject = &unlocked;
    parts.lockObject = &lock;
    parts.lockedColor = Color{0.16f, 0.18f, 0.34f, 1};
    card.Owner().Add<CharacterButton>().SetParts(parts);
}

void BuildShop(GameObject& root) {
    World& world = root.GetWorld();
    BuildScreenRoot(root);
    Transform& t = root.GetTransform();
    // The backdrop colour is rebuilt with an alpha of 0.35 so that what lies behind the shop shows
    // through. The other screens here pass the palette's colour unchanged.
    Backdrop(
        world, t,
        Color{ScreenPalette().backdrop.r, ScreenPalette().backdrop.g, ScreenPalette().backdrop.b, 0.35f});
    Transform& body = FullScreenBody(world, t, "Body");

    // The upper half shows the previewed skin on a lit stage.
    Image& halo = MakeImage(world, "Halo", &body, {0, 330}, {760, 760}, Color{0.45f, 0.5f, 1, 0.16f},
                            UiSystem::Of(world).Shapes().Circle(512));
    halo.SetRaycastTarget(false);
    Image& preview = MakeImage(world, "Preview", &body, {0, 360}, {470, 470});
    preview.SetPreserveAspect(true);
    preview.SetRaycastTarget(false);
    preview.Owner().Add<SkinPreview>();

    // The lower part (the row of skins and the action under it) stands on the banner's strip.
    Transform& lower = EdgeHolder(world, body, "Lower", Edge::kBottom, 810);
    Image& panel = Panel(world, "Panel", &lower, {0, 0}, {1040, 790}, ScreenPalette().panel, 56);
    Transform& p = panel.GetTransform();
    Button& close = MetaTitleBar(world, body, "SKINS");
    Text(world, "Hint", &p, "Swipe to browse", type::kCaption, {0, 345}, {600, 50}, ScreenPalette().textDim);

    // The row: a full-width viewport with the snapping content inside.
    GameObject& viewport = MakeUiObject(world, "Row", &lower, {0, 70}, {1080, 360});
    viewport.Add<ClipRect>();
    Image& catcher = viewport.Add<Image>();  // catches drags between entries
    // With an alpha of 0 the image is invisible, but it still takes touches. Without it, a drag
    // that starts in a gap would have nothing to land on.
    catcher.SetColor(Color{1, 1, 1, 0});
    GameObject& content = MakeUiObject(world, "Content", &viewport.GetTransform(), {0, 0}, {866, 360});
    UiRect& c = UiRect::Of(content);
    // Anchored and pivoted at the left edge, so a change of width extends the row to the right and
    // the first entry stays where it is.
    c.SetAnchors({0, 0.5f}, {0, 0.5f});
    c.SetPivot({0, 0.5f});
    c.SetAnchoredPosition({0, 0});
    MakeUiObject(world, "TrailingSpace", &content.GetTransform(), {0, 0}, {1, 1});
    MagnetScrollRect& row = viewport.Add<MagnetScrollRect>();
    row.SetContent(&c);
    row.SetVertical(false);
    row.SetDecelerationRate(0.05f);
    viewport.Add<WheelScroll>();

    ShopScreen::Parts parts;
    parts.bodyTransform = &UiRect::Of(body.Owner());
    parts.scrollRect = &row;
    parts.characterButtonPrefab = MakeTemplate("CharacterButton", BuildSkinEntry);
    parts.skinsParent = &c;
    // The three action buttons share one place and one size, so only one of them should be visible
    // at a time. None is hidden here; the choice is left to ShopScreen.
    parts.buttonCoins =
        &MakeKitButton(world, "ButtonCoins", &lower, "x0", {0, -270}, {560, 150},
                       ButtonStyle::Of(ScreenPalette().gold, true, Icon::Coin, type::kHeading));
    parts.buttonRWs =
        &MakeKitButton(world, "ButtonRWs", &lower, "0/0", {0, -270}, {560, 150},
                       ButtonStyle::Of(ScreenPalette().advert, true, Icon::Video, type::kHeading));
    parts.buttonUse =
        &MakeKitButton(world, "ButtonUse", &lower, "USE", {0, -270}, {560, 150},
                       ButtonStyle::Of(ScreenPalette().success, true, Icon::Check, type::kHeading));
    parts.coinsAmountText = ButtonLabel(*parts.buttonCoins);
    parts.rwAmountText = ButtonLabel(*parts.buttonRWs);
    // The coin button is gold, so its label gets a dark brown to stay readable. The label pointer
    // is tested because ButtonLabel may find none.
    if (parts.coinsAmountText) parts.coinsAmountText->SetColor(Color{0.25f, 0.16f, 0.02f, 1});
    parts.closeButton = &close;
    root.Add<ShopScreen>().SetParts(std::move(parts));
}

// ---------------------------------------------------------------- tracks

void BuildTrackBlock(GameObject& root) {
    World& world = root.GetWorld();
    // The row is a little larger than its card, 940 by 193 against 920 by 170, so rows stacked
    // edge to edge show a gap of 23 units between the cards.
    UiRect::Of(root).SetSizeDelta({940, 193});
    root.Add<UiGroup>();
    Transform& t = root.GetTransform();
    Image& card = Panel(world, "Card", &t, {0, 0}, {920, 170}, ScreenPalette().card, 32);
    Transform& c = card.GetTransform();

    Image& coverFrame = MakeImage(world, "CoverFrame", &c, {-370, 0}, {146, 146}, Color{1, 1, 1, 0.15f},
                                  RoundSprite(world, 28));
    coverFrame.SetMode(ImageMode::Sliced);
    Image& cover = MakeImage(world, "Cover", &coverFrame.GetTransform(), {}, {136, 136});
    cover.SetRaycastTarget(false);
    // The frame itself is the preview button. The cover and the disc inside it let touches
    // through, so a tap anywhere on the picture reaches the frame.
    Button& previewButton = coverFrame.Owner().Add<Button>();
    coverFrame.Owner().Add<PressPunch>();
    Image& playDisc = MakeImage(world, "PreviewDisc", &coverFrame.GetTransform(), {0, 0}, {64, 64},
                                Color{0, 0, 0, 0.45f}, UiSystem::Of(world).Shapes().Circle(128));
    playDisc.SetRaycastTarget(false);
    IconImage(world, "PreviewIcon", &playDisc.GetTransform(), Icon::Tracks, {}, 36, Color::White());

    Label& name =
        Text(world, "Name", &c, "", type::kBody - 2, {-30, 36}, {500, 56}, ScreenPalette().text, true);
    // The name has one line above the tag and the stars, and a long title that wrapped would run
    // into them.
    name.SetWrap(false);
    name.SetAlignment(TextAlign::MiddleLeft);
    Image& hard = Panel(world, "Hard", &c, {-230, -36}, {110, 44}, ScreenPalette().danger, 22, false);
    hard.SetRaycastTarget(false);
    Text(world, "HardText", &hard.GetTransform(), "HARD", 26, {}, {110, 44}, Color::White(), true);

    // Under the name: the "HARD" tag, then the stars and the best score (moved left into the tag's
    // place when the track has none).
    GameObject& stars = MakeUiObject(world, "Stars", &c, {-86, -36}, {150, 44});
    // Kept from left to right, at x -48, 0 and 48. With a size of 42 that leaves 6 units between
    // neighbours, and the whole group fits the 150 units of its holder. They start as faint white;
    // the gold goes to TrackBlock separately as colorStar.
    std::vector<Image*> starImages;
    for (int i = 0; i < 3; ++i)
        starImages.push_back(&IconImage(world, "Star" + std::to_string(i), &stars.GetTransform(), Icon::Star,
                                        {-48 + 48.0f * float(i), 0}, 42, Color{1, 1, 1, 0.18f}));
    // The label and the number sit in one holder, so moving or hiding the record takes both along.
    GameObject& record = MakeUiObject(world, "Record", &c, {95, -36}, {200, 44});
    Label& recordLabel = Text(world, "Best", &record.GetTransform(), "BEST", 24, {-60, 0}, {80, 40},
                              ScreenPalette().textDim, true);
    recordLabel.SetAlignment(TextAlign::MiddleLeft);
    Label& recordText = Text(world, "Score", &record.GetTransform(), "0", type::kCaption, {30, 0}, {120, 44},
                             ScreenPalette().text, true);
    recordText.SetAlignment(TextAlign::MiddleLeft);

    // A locked track's padlock: a small dark badge on the cover's top corner, clear of the name.
    Image& lockBadge = MakeImage(world, "Lock", &coverFrame.GetTransform(), {56, 56}, {52, 52},
                                 Color{0.05f, 0.06f, 0.14f, 0.9f}, UiSystem::Of(world).Shapes().Circle(128));
    lockBadge.SetRaycastTarget(false);
    IconImage(world, "Icon", &lockBadge.GetTransform(), Icon::Lock, {0, 1}, 30, ScreenPalette().text);
    GameObject& lock = lockBadge.Owner();
    stars.SetActive(false);  // shown by a playable block
    // Play, buy with coins and buy with an advert lie on the same spot, since a row offers one of
    // them at a time. TrackBlock gets all three and has to hide the ones that don't apply.
    Button& play = MakeKitButton(world, "Play", &c, "PLAY", {300, 0}, {230, 110},
                                 ButtonStyle::Of(ScreenPalette().success, true, Icon::Play, 34));
    Button& coins = MakeKitButton(world, "BuyCoins", &c, "0", {300, 0}, {230, 110},
                                  ButtonStyle::Of(ScreenPalette().gold, true, Icon::Coin, 36));
    Button& rw = MakeKitButton(world, "BuyRW", &c, "FREE", {300, 0}, {230, 110},
                               ButtonStyle::Of(ScreenPalette().advert, true, Icon::Video, 34));
    if (Label* l = ButtonLabel(coins)) l->SetColor(Color{0.25f, 0.16f, 0.02f, 1});

    TrackBlock::Parts parts;
    parts.songNameText = &name;
    parts.songImage = &cover;
    parts.rwButtonBuy = &rw;
    parts.coinsButtonBuy = &coins;
    parts.playButton = &play;
    parts.coinsText = ButtonLabel(coins);
    parts.starsObject = &stars;
    parts.starImages = starImages;
    parts.colorStar = ScreenPalette().gold;
    parts.lockObject = &lock;
    parts.scoreRecordObject = &record;
    parts.scoreRecordText = &recordText;
    parts.isHardObject = &hard.Owner();
    parts.previewButton = &previewButton;
    root.Add<TrackBlock>().SetParts(std::move(parts));
}

void BuildComingSoon(GameObject& root) {
    World& world = root.GetWorld();
    // The same outer size as a track row, so it takes one regular place in the list.
    UiRect::Of(root).SetSizeDelta({940, 193});
    Image& card =
        Panel(world, "Card", &root.GetTransform(), {0, 0}, {920, 170}, Color{1, 1, 1, 0.06f}, 32, false);
    // With no button on the card, touches pass through it, and a drag that starts here still
    // reaches the list behind.
    card.SetRaycastTarget(false);
    IconImage(world, "Icon", &card.GetTransform(), Icon::Tracks, {-300, 0}, 70, ScreenPalette().textDim);
    Text(world, "Text", &card.GetTransform(), "More tracks coming soon", type::kBody, {60, 0}, {640, 60},
         ScreenPalette().textDim, true);
}

// The database is passed on as a weak reference, so neither the registered builder nor this
// function keeps it alive.
void BuildTracks(GameObject& root, std::weak_ptr<AssetDatabase> assets) {
    World& world = root.GetWorld();
    BuildScreenRoot(root);
    Transform& t = root.GetTransform();
    Backdrop(world, t, ScreenPalette().backdrop);
    Transform& body = FullScreenBody(world, t, "Body");
    // The list reaches from under the title bar down to the banner's strip, longer on a taller screen.
    auto stretch = [](GameObject& o, Vector2 min, Vector2 max) {
        // With the anchors spread from the bottom to the top of the body, the offsets are
        // distances from those edges. For the panel, y runs from 20 above the banner's strip to
        // 200 below the top, so it takes up the extra height of a taller screen, while its width
        // stays 1000.
        UiRect& r = UiRect::Of(o);
        r.SetAnchors({0.5f, 0}, {0.5f, 1});
        r.SetOffsets(min, max);
    };
    Image& shadow =
        MakeImage(world, "PanelShadow", &body, {}, {}, ScreenPalette().shadow, ShadowSprite(world));
    shadow.SetMode(ImageMode::Sliced);
    shadow.SetRaycastTarget(false);
    // The shadow reaches 35 units past the panel on both sides, 49 below and 21 above: an even
    // border of 35, shifted down by 14. Keep these numbers in step with the panel's offsets on the
    // lines that follow.
    stretch(shadow.Owner(), {-535, kBannerReserve + 20 - 49}, {535, -200 + 21});
    Image& panel = Panel(world, "Panel", &body, {}, {}, ScreenPalette().panel, 56, false);
    stretch(panel.Owner(), {-500, kBannerReserve + 20}, {500, -200});
    Button& close = MetaTitleBar(world, body, "TRACKS");

    GameObject& viewport = MakeUiObject(world, "List", &panel.GetTransform(), {}, {});
    UiRect::Of(viewport).SetAnchors({0, 0}, {1, 1});
    UiRect::Of(viewport).SetOffsets({20, 20}, {-20, -30});
    // Clips the rows to the viewport, because the content is far taller than the panel and would
    // otherwise be drawn over the title bar and below the panel.
    viewport.Add<ClipRect>();
    Image& catcher = viewport.Add<Image>();
    catcher.SetColor(Color{1, 1, 1, 0});
    GameObject& content = MakeUiObject(world, "Content", &viewport.GetTransform(), {0, 0}, {940, 3400});
    UiRect& c = UiRect::Of(content);
    // Pinned by its top edge, so a change of height extends the list downwards and the first row
    // stays under the title.
    c.SetAnchors({0.5f, 1}, {0.5f, 1});
    c.SetPivot({0.5f, 1});
    c.SetAnchoredPosition({0, -6});
    ScrollView& scroll = viewport.Add<ScrollView>();
    scroll.SetContent(&c);
    scroll.SetHorizontal(false);
    viewport.Add<WheelScroll>();

    TracksScreen::Parts parts;
    parts.bodyTransform = &UiRect::Of(body.Owner());
    parts.trackPrefab = MakeTemplate("TrackBlock", BuildTrackBlock);
    parts.comingSoonPrefab = MakeTemplate("ComingSoon", BuildComingSoon);
    parts.tracksParent = &c;
    // The preview's sound source is on the screen's root, not on a row, so one source serves the
    // whole list.
    parts.previewAudioSource = &root.Add<AudioSource>();
    parts.previewAudioSource->SetBus(AudioBus::Music);  // a track's music, heard at the music volume
    parts.closeButton = &close;
    parts.scroll = &scroll;
    TracksScreen& screen = root.Add<TracksScreen>();
    screen.SetParts(std::move(parts));
    screen.SetAssets(std::move(assets));
}

// ---------------------------------------------------------------- daily rewards

struct DailyPrize {
    PrizeType type;
    int32_t coins;
    // The last part of the icon's path under "Sprites/SkinIcon/", also given to PrizeField. It is
    // empty for a coin prize, just as coins is 0 for a skin.
    const char* skin;
};
// In day order, starting with the first day at index 0. BuildDaily asks for seven tiles by index,
// so a change in length needs a change of its layout too.
constexpr DailyPrize kDailyPrizes[] = {
    {PrizeType::Coins, 50, ""},  {PrizeType::Coins, 100, ""}, {PrizeType::Skin, 0, "Sundial"},
    {PrizeType::Coins, 150, ""}, {PrizeType::Coins, 200, ""}, {PrizeType::Skin, 0, "Clover"},
    {PrizeType::Coins, 500, ""},
};

PrizeField& BuildPrizeTile(World& world, Transform& parent, int day, Vector2 position, Vector2 size) {
    // The day counts from 0 and is not checked, so it must be within the table; the caption shows
    // it plus one.
    const DailyPrize& prize = kDailyPrizes[day];
    const bool skin = prize.type == PrizeType::Skin;
    Image& tile = Panel(world, "Day" + std::to_string(day + 1), &parent, position, size,
                        skin ? Color{0.33f, 0.24f, 0.62f, 1} : ScreenPalette().card, 32);
    Transform& tt = tile.GetTransform();
    Text(world, "Day", &tt, "DAY " + std::to_string(day + 1), type::kCaption, {0, size.y / 2 - 38},
         {size.x, 50}, ScreenPalette().textDim, true);
    if (skin) {
        Image& picture = MakeImage(world, "Skin", &tt, {0, 4}, {150, 150});
        picture.SetRaycastTarget(false);
        picture.SetPreserveAspect(true);
        picture.SetSprite(
            ScreenSprites::Of(world).Get(AssetRef(std::string("Sprites/SkinIcon/") + prize.skin)));
        // The sprite can be absent, and then a gift icon is drawn in its place so the tile isn't
        // left empty.
        if (!picture.GetSprite())
            IconImage(world, "Gift", &tt, Icon::Gift, {0, 4}, 120, Color{1, 0.85f, 1, 1});
        Text(world, "Amount", &tt, "SKIN", type::kBody, {0, -size.y / 2 + 42}, {size.x, 56},
             ScreenPalette().text, true);
    } else {
        // The pile grows with the prize: 50 and 100 show one coin, 150 and 200 two, and 500 three.
        const int stack = prize.coins >= 500 ? 3 : prize.coins >= 150 ? 2 : 1;
        // A stack of coins, each over a disc of the tile's colour so the one in front stands clear of
        // the one behind (overlapping rings of one colour read as a smudge).
        for (int i = 0; i < stack; ++i) {
            // Centres the pile sideways and raises each further coin by 10. Three coins stand at x
            // -24, 0 and 24 with y 4, 14 and 24; a single one stands at 0, 4. Later coins are
            // drawn in front.
            const Vector2 at{-24.0f * float(stack - 1) / 2 + 24.0f * float(i), 4 + 10.0f * float(i)};
            MakeImage(world, "CoinEdge" + std::to_string(i), &tt, at, {112, 112}, ScreenPalette().card,
                      UiSystem::Of(world).Shapes().Circle(256))
                .SetRaycastTarget(false);
            IconImage(world, "Coin" + std::to_string(i), &tt, Icon::Coin, at, 100, ScreenPalette().gold);
        }
        Text(world, "Amount", &tt, std::to_string(prize.coins), type::kBody + 4, {0, -size.y / 2 + 42},
             {size.x, 56}, ScreenPalette().gold, true);
    }
    // As large as the tile and created after its contents, so the green cover and the tick lie
    // over the prize. It is not hidden here: PrizeField gets the pieces and shows them when they
    // apply.
    GameObject& mark = MakeUiObject(world, "Claimed", &tt, {0, 0}, size);
    Image& markBack = MakeImage(world, "Back", &mark.GetTransform(), {}, size,
                                Color{0.1f, 0.7f, 0.45f, 0.85f}, RoundSprite(world, 32));
    markBack.SetMode(ImageMode::Sliced);
    markBack.SetRaycastTarget(false);
    Image& markIcon =
        IconImage(world, "Check", &mark.GetTransform(), Icon::Check, {0, 0}, 120, Color::White());
    PrizeField::Parts parts;
    parts.prizeType = prize.type;
    parts.coins = prize.coins;
    parts.skin = prize.skin;
    parts.checkBackground = &markBack;
    parts.checkIcon = &markIcon;
    parts.checkT = &UiRect::Of(mark);
    PrizeField& field = tile.Owner().Add<PrizeField>();
    field.SetParts(std::move(parts));
    return field;
}

void BuildDaily(GameObject& root) {
    World& world = root.GetWorld();
    BuildScreenRoot(root);
    Transform& t = root.GetTransform();
    Backdrop(world, t, ScreenPalette().backdrop);
    Image& panel = Panel(world, "Panel", &t, {0, -20}, {980, 1500}, ScreenPalette().panel, 56);
    Transform& p = panel.GetTransform();
    IconImage(world, "Calendar", &p, Icon::Calendar, {0, 640}, 110, ScreenPalette().gold);
    Text(world, "Title", &p, "DAILY REWARDS", type::kTitle, {0, 530}, {900, 100}, ScreenPalette().text, true);
    Text(world, "Subtitle", &p, "Come back every day for a new prize", type::kCaption, {0, 455}, {900, 50},
         ScreenPalette().textDim);

    std::vector<PrizeField*> prizes;
    const Vector2 cell{290, 300};
    for (int i = 0; i < 6; ++i) {
        // Six tiles in two rows of three, with steps of 300 and 320. Tile 4, for example, is in
        // column 1 and row 1, at x 0 and y -70.
        const int col = i % 3, row = i / 3;
        prizes.push_back(
            &BuildPrizeTile(world, p, i, {(float(col) - 1) * 300, 250 - float(row) * 320}, cell));
    }
    // The seventh day fills a third row of its own: 250 - 2 * 320 gives the -390, and three tiles
    // of 290 with two gaps of 10 give the width of 890.
    prizes.push_back(&BuildPrizeTile(world, p, 6, {0, -390}, {890, 300}));

    // The same centre and size as the panel, so positions inside it read like positions on the
    // panel. Claim, double and close are all children of it, and one UiGroup therefore covers the
    // three together.
    GameObject& buttons = MakeUiObject(world, "Buttons", &p, {0, 0}, {980, 1500});
    UiGroup& group = buttons.Add<UiGroup>();
    Transform& b = buttons.GetTransform();
    _7DaysScreen::Parts parts;
    parts.groupButtons = &group;
    parts.claimButton =
        &MakeKitButton(world, "Claim", &b, "CLAIM", {-215, -640}, {400, 140},
                       ButtonStyle::Of(ScreenPalette().success, false, Icon::Play, type::kHeading));
    parts.doubleButton =
        &MakeKitButton(world, "Double", &b, "x2", {215, -640}, {400, 140},
                       ButtonStyle::Of(ScreenPalette().advert, true, Icon::Video, type::kHeading));
    parts.closeButton =
        &MakeIconButton(world, "CloseButton", &b, Icon::Close, {430, 690}, 100, ScreenPalette().danger);
    // The order of the tiles is the order of the days, so a tile's index in this list matches its
    // entry in kDailyPrizes.
    parts.prizes = std::move(prizes);
    root.Add<_7DaysScreen>().SetParts(std::move(parts));
}

// ---------------------------------------------------------------- lucky boxes

void BuildLuckyBox(GameObject& root) {
    World& world = root.GetWorld();
    UiRect::Of(root).SetSizeDelta({270, 270});
    Transform& t = root.GetTransform();
    // An invisible image over the whole box is what gets touched. The two faces have their
    // raycasts off, so the touch area stays the same whichever face is showing.
    Image& hit = root.Add<Image>();
    hit.SetColor(Color{1, 1, 1, 0});
    Button& button = root.Add<Button>();
    root.Add<PressPunch>();
    // One shadow under both faces (a face's own shadow would stay when the face is switched off).
    Image& shadow =
        MakeImage(world, "Shadow", &t, {0, -14}, {320, 320}, ScreenPalette().shadow, ShadowSprite(world));
    shadow.SetMode(ImageMode::Sliced);
    shadow.SetRaycastTarget(false);
    Image& closed = Panel(world, "Closed", &t, {}, {250, 250}, ScreenPalette().advert, 40, false);
    IconImage(world, "Gift", &closed.GetTransform(), Icon::Gift, {0, 6}, 150, Color::White());
    closed.SetRaycastTarget(false);
    Image& open = Panel(world, "Open", &t, {}, {250, 250}, ScreenPalette().gold, 40, false);
    open.SetRaycastTarget(false);
    IconImage(world, "Coin", &open.GetTransform(), Icon::Coin, {0, 30}, 110, Color{1, 1, 1, 0.95f});
    Label& amount = Text(world, "Amount", &open.GetTransform(), "0", type::kHeading, {0, -72}, {240, 70},
                         Color{0.3f, 0.18f, 0.02f, 1}, true);
    // A box starts closed; the open face with the amount waits until LuckyButton turns the box.
    open.Owner().SetActive(false);
    button.SetTargetGraphic(&closed);
    LuckyButton::Parts parts;
    parts.textReward = &amount;
    parts.placeholderObject = &closed.Owner();
    parts.rewardObject = &open.Owner();
    // Rises from 0 to 1 over a time of 0 to 1, slow at both ends.
    parts.curveRotationOut = AnimationCurve::EaseInOut(0, 0, 1, 1);
    root.Add<LuckyButton>().SetParts(std::move(parts));
}

void BuildLucky(GameObject& root) {
    World& world = root.GetWorld();
    BuildScreenRoot(root);
    Transform& t = root.GetTransform();
    Backdrop(world, t, ScreenPalette().backdrop);
    Image& panel = Panel(world, "Panel", &t, {0, 0}, {980, 1400}, ScreenPalette().panel, 56);
    Transform& p = panel.GetTransform();
    Text(world, "Title", &p, "LUCKY BOXES", type::kTitle, {0, 590}, {900, 100}, ScreenPalette().gold, true);
    Text(world, "Subtitle", &p, "Every fifth track hides a prize", type::kCaption, {0, 515}, {900, 50},
         ScreenPalette().textDim);
    // The boxes are created later by LuckyScreen inside this holder, and the group on it lets the
    // screen act on them together.
    GameObject& boxes = MakeUiObject(world, "Boxes", &p, {0, 40}, {900, 900});
    UiGroup& group = boxes.Add<UiGroup>();
    Label& tip = Text(world, "Tip", &p, "Pick a box: the first one is free!", type::kBody, {0, -520},
                      {900, 60}, ScreenPalette().text, true);
    Button& rw = MakeKitButton(world, "MoreBoxes", &p, "OPEN ONE MORE", {0, -540}, {620, 140},
                               ButtonStyle::Of(ScreenPalette().advert, true, Icon::Video, type::kBody + 4));
    // The button overlaps the tip, at -540 against -520, so the two should not be visible
    // together. The tip comes first, as it announces the free box.
    rw.Owner().SetActive(false);
    Button& close =
        MakeIconButton(world, "CloseButton", &p, Icon::Close, {430, 640}, 100, ScreenPalette().danger);

    LuckyScreen::Parts parts;
    parts.buttonPrefab = MakeTemplate("LuckyButton", BuildLuckyBox);
    parts.parent = &UiRect::Of(boxes);
    parts.buttonsCanvas = &group;
    parts.rwObject = &rw.Owner();
    parts.tipObject = &tip.Owner();
    parts.closeButton = &close;
    // Nine rewards for nine boxes: with cells of 290, three by three take 870 of the 900 units of
    // the holder. More rewards or larger cells need a larger holder.
    parts.rewards = {25, 50, 75, 100, 150, 200, 300, 500, 1000};
    parts.cell = {290, 290};
    root.Add<LuckyScreen>().SetParts(std::move(parts));
}

// ---------------------------------------------------------------- win-skin progress

void BuildCharacter(GameObject& root) {
    World& world = root.GetWorld();
    BuildScreenRoot(root);
    Transform& t = root.GetTransform();
    Backdrop(world, t, ScreenPalette().backdrop);
    Image& panel = Panel(world, "Panel", &t, {0, 0}, {960, 1360}, ScreenPalette().panel, 56);
    Transform& p = panel.GetTransform();
    Text(world, "Title", &p, "NEW SKIN", type::kTitle, {0, 560}, {900, 100}, ScreenPalette().text, true);
    Label& bonus = Text(world, "Bonus", &p, "", type::kBody, {0, 480}, {900, 60}, ScreenPalette().gold, true);
    Image& glow = MakeImage(world, "Glow", &p, {0, 120}, {640, 640}, Color{0.55f, 0.45f, 1, 0.18f},
                            UiSystem::Of(world).Shapes().Circle(512));
    glow.SetRaycastTarget(false);
    // The pale image and the gold one have the same place and size. The pale one shows the whole
    // shape, and the gold one, filled vertically, shows how much of it has been earned. Neither
    // has a sprite yet; both are given to CharacterScreen.
    Image& back = MakeImage(world, "Background", &p, {0, 120}, {480, 480}, Color{1, 1, 1, 0.16f});
    back.SetRaycastTarget(false);
    Image& fill = MakeImage(world, "Skin", &p, {0, 120}, {480, 480}, ScreenPalette().gold);
    fill.SetFillMethod(FillMethod::Vertical);
    fill.SetFillOrigin(0);
    fill.SetRaycastTarget(false);
    // The skin is a secret until it is won: its silhouette fills up under a question mark.
    Text(world, "Mystery", &p, "?", 230, {0, 112}, {300, 300}, Color{1, 1, 1, 0.55f}, true);
    Label& progress =
        Text(world, "Progress", &p, "0%", 110, {0, -240}, {600, 130}, ScreenPalette().text, true);
    Text(world, "ProgressHint", &p, "Win tracks to unlock this skin", type::kCaption, {0, -330}, {900, 50},
         ScreenPalette().textDim);

    Button& unlock =
        MakeKitButton(world, "Unlock", &p, "UNLOCK", {0, -500}, {560, 150},
                      ButtonStyle::Of(ScreenPalette().advert, true, Icon::Video, type::kHeading));
    // Shares its place with the continue button, so it starts hidden and the two should not be
    // shown together.
    unlock.Owner().SetActive(false);
    Button& next = MakeKitButton(world, "Continue", &p, "CONTINUE", {0, -500}, {560, 150},
                                 ButtonStyle::Of(ScreenPalette().success, true, Icon::Play, type::kHeading));
    // The advert's +20 %: the video icon over the amount, both inside the badge's disc.
    Button& badge = MakeIconButton(world, "Badge", &p, Icon::Video, {300, 330}, 170, ScreenPalette().advert);
    // MakeIconButton returns the button alone, so its icon is looked up by the child's name. If
    // that name changed, the loop would find nothing and the icon would stay behind the text.
    // Raised to 22 with a size of 64, the icon ends at -10, just above the text, whose box starts
    // at -12.
    for (Transform* child : badge.GetTransform().Children())
        if (child->Owner().Name() == "Icon") {
            UiRect::Of(child->Owner()).SetAnchoredY(22);
            UiRect::Of(child->Owner()).SetSizeDelta({64, 64});
        }
    Text(world, "Plus", &badge.GetTransform(), "+20%", type::kCaption, {0, -34}, {150, 44}, Color::White(),
         true);
    CharacterScreen::Parts parts;
    parts.textPercent = &bonus;
    parts.textOpenProgress = &progress;
    parts.skinImage = &fill;
    parts.backgroundImage = &back;
    parts.unlockObject = &unlock;
    parts.nextStageObject = &next;
    // The badge's rect goes to the screen, which can move or scale the disc, the icon and the text
    // as one.
    parts.rw20T = &UiRect::Of(badge.Owner());
    root.Add<CharacterScreen>().SetParts(std::move(parts));
}

}  // namespace

// Unlike the screens, this is not registered by path: the caller places it inside a parent of its
// own and passes the touch receiver, which is handed on to the Roulette component.
Roulette& BuildRoulette(World& world, Transform& parent, Vector2 position, TouchReceiver* screenInput) {
    GameObject& root = MakeUiObject(world, "Roulette", &parent, position, {900, 420});
    Transform& t = root.GetTransform();
    // Zones from the centre out: x5, x4, x3, x2 (bounds 67, 186, 282, 350), the outer ends also x2.
    struct Zone {
        // Distances from the centre of the bar, used for both the left and the right side.
        float from, to;
        int multiplier;
        Color color;
    };
    // This table only draws the bar and is not part of what Roulette receives. If a bound is
    // changed here alone, the picture no longer matches the multiplier that is paid.
    const Zone zones[] = {{0, 67, 5, ScreenPalette().gold},
                          {67, 186, 4, Color{1.0f, 0.6f, 0.25f, 1}},
                          {186, 282, 3, Color{1.0f, 0.38f, 0.5f, 1}},
                          {282, 430, 2, ScreenPalette().advert}};
    Image& frame = Panel(world, "Bar", &t, {0, 60}, {880, 120}, Color{0.05f, 0.06f, 0.14f, 1}, 40);
    for (const Zone& z : zones)
        for (float side : {-1.0f, 1.0f}) {
            // The zone that starts at 0 spans the centre, so it is drawn once, in the pass for the
            // left side, and not a second time on top of itself.
            if (z.from == 0 && side > 0) continue;
            // The centre zone is 2 * 67 = 134 wide and stands at 0. The x4 zone is 186 - 67 = 119
            // wide and stands at 126.5 on either side. The image is made 6 narrower than the zone,
            // which leaves a dark gap between neighbours.
            const float width = z.from == 0 ? 2 * z.to : z.to - z.from;
            const float cx = z.from == 0 ? 0 : side * (z.from + width / 2);
            Image& seg = MakeImage(world, "Zone" + std::to_string(z.multiplier), &frame.GetTransform(),
                                   {cx, 0}, {width - 6, 100}, z.color, RoundSprite(world, 18));
            seg.SetMode(ImageMode::Sliced);
            seg.SetRaycastTarget(false);
            Text(world, "Label", &seg.GetTransform(), "x" + std::to_string(z.multiplier), type::kBody, {},
                 {width, 90}, Color{0.08f, 0.06f, 0.15f, 1}, true);
        }
    GameObject& arrow = MakeUiObject(world, "Arrow", &t, {0, 150}, {60, 70});
    Image& pointer = IconImage(world, "Pointer", &arrow.GetTransform(), Icon::Arrow, {}, 70, Color::White());
    // The turn is applied to the picture and not to the arrow object, so the rect that Roulette
    // moves keeps its own axes.
    pointer.GetTransform().SetLocalEulerAngles({0, 0, -90});
    // The coins the stop would give, a clear line under the bar, then the claim.
    Image& coinIcon = IconImage(world, "Coin", &t, Icon::Coin, {-90, -55}, 70, ScreenPalette().gold);
    (void)coinIcon;
    Label& amount =
        Text(world, "Coins", &t, "0", type::kHeading, {100, -55}, {220, 70}, ScreenPalette().gold, true);
    amount.SetAlignment(TextAlign::MiddleLeft);
    Button& claim = MakeKitButton(world, "Claim", &t, "CLAIM", {0, -175}, {520, 130},
                                  ButtonStyle::Of(ScreenPalette().advert, true, Icon::Video, type::kHeading));
    Roulette::Parts parts;
    parts.arrowT = &UiRect::Of(arrow);
    // The arrow's ends lie inside the outer x2 zones, which run from 282 to 430 on both sides, so
    // the tip doesn't leave the coloured part of the bar.
    parts.from = -380;
    parts.to = 380;
    parts.time = 1.1f;
    parts.curve = AnimationCurve::EaseInOut(0, 0, 1, 1);
    parts.graphicRaycaster = screenInput;
    parts.textMultiplierCoins = &amount;
    parts.button = &claim;
    Roulette& roulette = root.Add<Roulette>();
    roulette.SetParts(std::move(parts));
    return roulette;
}

// The paths are the keys the screens are looked up by, so they must match the ones the callers
// use. Nothing is built here; only the tracks builder needs the assets, and its lambda carries a
// weak reference to them.
void RegisterMetaScreens(ScreenTemplateRegistry& registry, std::weak_ptr<AssetDatabase> assets) {
    registry.Register("Screens/Shop", BuildShop);
    registry.Register("Screens/Tracks", [assets](GameObject& root) { BuildTracks(root, assets); });
    registry.Register("Screens/7Days", BuildDaily);
    registry.Register("Screens/Lucky", BuildLucky);
    registry.Register("Screens/Character", BuildCharacter);
}

}  // namespace sb
