// The game's screen kit: the visual language every game screen is built from, so the meta screens and
// the run screens look like one finished title. Layout is on the 1080 x 1920 reference canvas.
//
//   Palette     per style: backdrop, panels, accent, gold (coins), advert purple, success green, text.
//   Type        Title 76, Heading 54, Body 40, Caption 32 (canvas units); bold for titles and buttons.
//   Panels      rounded (radius 44 for bodies, 28 for cards) over a soft drop shadow.
//   Buttons     rounded, a darker lip below, bold label and optional icon; they press with a scale
//               punch (PressPunch) and dim while not interactable.
//   Icons       generated, white, tinted by the image: coin, wings, star, pause, sound, vibration, shop,
//               tracks, calendar, play, close, lock, check, gift, video (rewarded advert), arrow,
//               and the sound and vibration icons struck through for a switch that is off.
#pragma once
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Sprite.h"

namespace sb {

class Button;
class GameObject;
class Image;
class Label;
class Transform;
class World;

namespace kit {

struct Palette {
    Color backdrop;    // full-screen dim behind a screen
    Color panel;       // screen bodies
    Color card;        // entries on a panel
    Color cardLocked;  // entries not yet open
    Color rim;         // thin highlight edge
    Color accent;      // the main action
    Color gold;        // coins and stars
    Color advert;      // rewarded-advert actions
    Color success;     // worn, claimed, open
    Color danger;      // close
    Color text;
    Color textDim;
    Color shadow;
};

// "Night" (default), "Dusk" and "Mint"; an unknown name gives the default.
const Palette& PaletteFor(std::string_view style = "Night");

namespace type {
inline constexpr float kTitle = 76;
inline constexpr float kHeading = 54;
inline constexpr float kBody = 40;
inline constexpr float kCaption = 32;
}  // namespace type

enum class Icon {
    Coin,
    Wings,
    Star,
    Pause,
    Sound,
    Vibration,
    Shop,
    Tracks,
    Calendar,
    Play,
    Close,
    Lock,
    Check,
    Gift,
    Video,
    Arrow,
    SoundOff,      // the sound icon struck through (a switch that is off)
    VibrationOff,  // the vibration icon struck through
};

// The icon's sprite (drawn once per world and size).
SpritePtr IconSprite(World& world, Icon icon, int size = 128);
// A soft shadow for a rounded panel (nine-sliced).
SpritePtr ShadowSprite(World& world);
// A rounded panel sprite (nine-sliced) of that corner radius.
SpritePtr RoundSprite(World& world, int radius);
// A vertical gradient bar, top colour to bottom colour (for backdrops and covers), or through a middle
// colour half way (a band with two soft ends).
SpritePtr GradientSprite(World& world, Color top, Color bottom);
SpritePtr GradientSprite(World& world, Color top, Color middle, Color bottom);

// The strip along the bottom of the screen kept clear for the advert banner (its height on the
// canvas): a screen's buttons and lists end above it.
inline constexpr float kBannerReserve = 130;

// How far a backdrop reaches past each edge of its screen, as a fraction of the screen: a screen
// grows in from 0.9 of its size, and its dim must cover the whole screen from the first frame on.
inline constexpr float kBackdropOverhang = 0.08f;
// A full-screen backdrop that also catches stray touches.
Image& Backdrop(World& world, Transform& parent, Color color);
// A rounded panel with a soft shadow under it; returns the panel.
Image& Panel(World& world, std::string name, Transform* parent, Vector2 position, Vector2 size, Color color,
             int radius = 44, bool shadow = true);
Label& Text(World& world, std::string name, Transform* parent, std::string_view text, float size,
            Vector2 position, Vector2 box, Color color, bool bold = false);
Image& IconImage(World& world, std::string name, Transform* parent, Icon icon, Vector2 position, float size,
                 Color color);

struct ButtonStyle {
    Color color;
    Color textColor = Color::White();
    float fontSize = type::kBody;
    bool hasIcon = false;
    Icon icon = Icon::Play;
    int radius = 36;

    // The usual style of a screen's buttons: a face colour, an optional icon, a font size.
    static ButtonStyle Of(Color color, bool icon = false, Icon kind = Icon::Play, float font = type::kBody) {
        ButtonStyle s;
        s.color = color;
        s.hasIcon = icon;
        s.icon = kind;
        s.fontSize = font;
        return s;
    }
};
// The palette every screen template draws with.
inline const Palette& ScreenPalette() {
    return PaletteFor("Night");
}
// A pressable button: shadow, lip, face, optional icon left of the label, the label named "Text".
Button& MakeKitButton(World& world, std::string name, Transform* parent, std::string_view text,
                      Vector2 position, Vector2 size, const ButtonStyle& style);
// A round icon-only button (close, pause, sound).
Button& MakeIconButton(World& world, std::string name, Transform* parent, Icon icon, Vector2 position,
                       float size, Color color, Color iconColor = Color::White());
// The label of a kit button.
Label* ButtonLabel(Button& button);

// A screen title bar: the title centred, a close button at the right. Returns the close button.
Button& TitleBar(World& world, Transform& parent, std::string_view title, float y, const Palette& palette);

// The coin balance pill (coin icon + amount) that follows the wallet.
GameObject& CoinBadge(World& world, Transform& parent, Vector2 position, const Palette& palette);

}  // namespace kit

// Keeps a kit button's icon and label side by side as one centred group, with a fixed gap between
// them, measured on the label's real text: re-arranged whenever the text changes (a price set later,
// a count going up), so the icon never runs into the text nor drifts away from it.
class IconLabelRow final : public Component {
public:
    static constexpr float kGap = 18;
    // `room`: the width the pair may take inside the button.
    void SetParts(Image* icon, Label* label, float room);
    void Arrange();
    std::string_view TypeName() const override { return "IconLabelRow"; }

protected:
    void LateUpdate() override;

private:
    Ref<Image> icon_;
    Ref<Label> label_;
    float room_ = 0;
    std::string arranged_;
};

// Keeps a copy of a label saying what the label says (a soft shadow under a number that changes).
class LabelEcho final : public Component {
public:
    void SetParts(Label* source, Label* copy);
    std::string_view TypeName() const override { return "LabelEcho"; }

protected:
    void LateUpdate() override;

private:
    Ref<Label> source_;
    Ref<Label> copy_;
};

// Pressing feedback of a kit button: a short scale punch when a touch goes down on it (only while its
// button is interactable).
class PressPunch final : public Component, public PointerDownHandler {
public:
    void OnPointerDown(const PointerEvent& e) override;
    std::string_view TypeName() const override { return "PressPunch"; }
};

}  // namespace sb
