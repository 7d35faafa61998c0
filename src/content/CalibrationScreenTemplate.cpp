/*
 * Builds the calibration screen's object tree under a given root and hands the live pieces to
 * CalibrationScreen. Visuals hang from a centred panel, while the tap pad and the buttons hang
 * from the root and are created in that order, after the panel. The pieces the screen needs are
 * gathered in one Parts value as raw pointers into this tree and passed over in the last step,
 * when all of them exist. Objects may share a name, such as the two called "Zero", because the
 * screen gets pointers to its pieces.
 */
#include "content/CalibrationScreenTemplate.h"

#include "content/ScreenKit.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ShapeLibrary.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "services/LatencyCalibration.h"
#include "ui/framework/ScreenTemplateParts.h"
#include "ui/framework/ScreenTemplateRegistry.h"
#include "ui/screens/CalibrationScreen.h"

namespace sb {
namespace {

using namespace kit;

// Positions inside the panel count from its centre, so y runs from -820 to 820 and x from -490 to
// 490.
constexpr Vector2 kPanelSize{980, 1640};
constexpr float kRingY = 330;
constexpr Vector2 kPlotSize{820, 200};
constexpr float kPlotY = -300;

// A disc of the given diameter, taken out of raycasts so that it can't take a tap meant for the
// pad.
Image& Circle(World& world, const char* name, Transform* parent, Vector2 position, float diameter,
              Color color) {
    Image& image = MakeImage(world, name, parent, position, {diameter, diameter}, color,
                             UiSystem::Of(world).Shapes().Circle(256));
    image.SetRaycastTarget(false);
    return image;
}

// A plain rectangle, used for the plot's lines and kept out of raycasts like the discs.
Image& Bar(World& world, const char* name, Transform* parent, Vector2 position, Vector2 size, Color color) {
    Image& image = MakeImage(world, name, parent, position, size, color);
    image.SetRaycastTarget(false);
    return image;
}

void BuildCalibration(GameObject& root) {
    World& world = root.GetWorld();
    const Palette& p = PaletteFor("Night");
    BuildScreenRoot(root);
    Transform& t = root.GetTransform();
    Backdrop(world, t, p.backdrop);
    Image& panel = Panel(world, "Panel", &t, {0, 0}, kPanelSize, p.panel, 56);
    Transform& body = panel.GetTransform();
    Text(world, "Title", &body, "CALIBRATION", type::kTitle, {0, 730}, {760, 100}, p.text, true);
    Text(world, "Subtitle", &body, "Tap along with the clicks you hear", type::kBody, {0, 640}, {900, 60},
         p.textDim);

    // The ring: a soft glow that flashes on the beat, the accent ring and the panel-coloured hole.
    GameObject& ring = MakeUiObject(world, "Ring", &body, {0, kRingY}, {420, 420});
    // The three discs share a centre and rely on creation order, largest first. The accent shows
    // as a band (380 - 320) / 2 = 30 wide, and the glow reaches (470 - 380) / 2 = 45 beyond it.
    Image& glow = Circle(world, "Glow", &ring.GetTransform(), {}, 470, p.rim);
    Circle(world, "Outer", &ring.GetTransform(), {}, 380, p.accent);
    Circle(world, "Inner", &ring.GetTransform(), {}, 320, p.card);
    IconImage(world, "Icon", &ring.GetTransform(), Icon::Sound, {0, 0}, 120, p.text).SetRaycastTarget(false);
    Text(world, "Hint", &body, "TAP THE SCREEN OR PRESS SPACE", type::kCaption, {0, 70}, {900, 50}, p.gold,
         true);

    // The offsets.
    Image& current = Panel(world, "CurrentCard", &body, {-230, -60}, {440, 150}, p.card, 28, false);
    Text(world, "Caption", &current.GetTransform(), "OFFSET IN USE", type::kCaption - 4, {0, 36}, {420, 44},
         p.textDim);
    Label& currentText = Text(world, "Value", &current.GetTransform(), "0 ms", type::kHeading, {0, -24},
                              {420, 70}, p.text, true);
    Image& measured = Panel(world, "MeasuredCard", &body, {230, -60}, {440, 150}, p.card, 28, false);
    // This card's caption is kept and passed on as spreadText, so the screen can rewrite it; the
    // other card's caption stays fixed.
    Label& spreadText = Text(world, "Caption", &measured.GetTransform(), "MEASURED", type::kCaption - 4,
                             {0, 36}, {420, 44}, p.textDim);
    Label& measuredText = Text(world, "Value", &measured.GetTransform(), "—", type::kHeading, {0, -24},
                               {420, 70}, p.gold, true);

    // The dot plot: each tap's error on a −300..+300 ms scale, the zero line and the median marker.
    Image& plotCard = Panel(world, "PlotCard", &body, {0, kPlotY}, {kPlotSize.x + 60, kPlotSize.y + 110},
                            p.card, 28, false);
    // The plot is a bare container sitting 20 above the card's centre. Axis, zero line, median and
    // dots are its children, so x = 0 is zero error for all of them.
    GameObject& plot = MakeUiObject(world, "Plot", &plotCard.GetTransform(), {0, 20}, kPlotSize);
    Transform& pt = plot.GetTransform();
    Bar(world, "Axis", &pt, {0, 0}, {kPlotSize.x, 3}, p.textDim);
    Bar(world, "Zero", &pt, {0, 0}, {4, kPlotSize.y}, p.text);
    // It is 20 taller than the plot, so it sticks out 10 at either end and stays visible where it
    // covers the zero line.
    Image& median = Bar(world, "Median", &pt, {0, 0}, {8, kPlotSize.y + 20}, p.gold);
    CalibrationScreen::Parts parts;
    // One dot is made for each tap the calibration can hold, all inactive, so the screen has a
    // full set at hand. Their order in parts.dots is creation order.
    for (size_t i = 0; i < LatencyCalibration::kMaximumTaps; ++i) {
        Image& dot = Circle(world, "Dot", &pt, {}, 26, p.success);
        dot.Owner().SetActive(false);
        parts.dots.push_back(&dot);
    }
    // Height of the scale captions in the plot's own coordinates: -200 / 2 - 40 = -140, which is
    // 40 below its bottom edge. The captions are children of the card, so each adds the plot's
    // offset of 20 and lands at -120. Change that 20 together with the plot's position.
    const float scaleY = -kPlotSize.y / 2 - 40;
    Text(world, "Early", &plotCard.GetTransform(), "−300 ms  early", type::kCaption - 4,
         {-kPlotSize.x / 2 + 110, scaleY + 20}, {260, 40}, p.textDim);
    Text(world, "Zero", &plotCard.GetTransform(), "0", type::kCaption - 4, {0, scaleY + 20}, {80, 40},
         p.textDim);
    Text(world, "Late", &plotCard.GetTransform(), "late  +300 ms", type::kCaption - 4,
         {kPlotSize.x / 2 - 110, scaleY + 20}, {260, 40}, p.textDim);

    Label& status = Text(world, "Status", &body, "", type::kBody, {0, -500}, {900, 60}, p.text, true);

    // Everything off the buttons is the tap surface.
    GameObject& pad = MakeUiObject(world, "TapPad", &t);
    UiRect::Of(pad).FillParent();
    pad.Add<TouchArea>();
    pad.Add<CalibrationTapPad>();

    // The buttons, over the tap surface, in the panel's coordinates.
    ButtonStyle reset;
    reset.color = p.cardLocked;
    reset.textColor = p.text;
    // The buttons are children of the root, yet panel coordinates fit because the panel is centred
    // at {0, 0}. Moving the panel means moving them as well.
    Button& resetButton =
        MakeKitButton(world, "ResetButton", &t, "RESET TO 0", {-225, -660}, {420, 140}, reset);
    ButtonStyle save;
    save.color = p.success;
    save.hasIcon = true;
    save.icon = Icon::Check;
    Button& saveButton = MakeKitButton(world, "SaveButton", &t, "SAVE", {225, -660}, {420, 140}, save);
    saveButton.Owner().Add<UiGroup>();  // faded until there are taps enough to save
    Button& close = MakeIconButton(world, "CloseButton", &t, Icon::Close, {420, 740}, 100, p.danger);

    parts.ring = &ring.GetTransform();
    parts.ringGlow = &glow;
    parts.currentText = &currentText;
    parts.measuredText = &measuredText;
    parts.spreadText = &spreadText;
    parts.statusText = &status;
    parts.plot = &UiRect::Of(plot);
    parts.medianMarker = &UiRect::Of(median.Owner());
    parts.saveButton = &saveButton;
    parts.resetButton = &resetButton;
    parts.closeButton = &close;
    // Added last, since Parts is passed in one go and pieces created later would not reach the
    // screen.
    root.Add<CalibrationScreen>().SetParts(parts);
}

}  // namespace

void RegisterCalibrationScreen(ScreenTemplateRegistry& registry) {
    registry.Register("Screens/Calibration", BuildCalibration);
}

}  // namespace sb
