/*
 * Builds the object trees of the cheat panel and its widgets in code and wraps the builders in
 * templates. A widget builder sizes the root, adds the widget component, creates the parts with
 * the small layout helpers and ends by storing those parts in the component's fields, which the
 * component reads later. BuildPanel does the same for the whole screen and also gives the menu
 * component the widget and event-system templates. Registration runs from the inside out: widget
 * templates first, then the panel template that holds them, then the resource entry.
 */
#include "cheats/CheatMenuTemplates.h"

#include <string>

#include "cheats/CheatMenuButton.h"
#include "cheats/CheatMenuCanvas.h"
#include "cheats/CheatMenuColorPicker.h"
#include "cheats/CheatMenuDropdown.h"
#include "cheats/CheatMenuInputField.h"
#include "cheats/CheatMenuSeparator.h"
#include "cheats/CheatMenuSlider.h"
#include "cheats/OpenCheatMenuButton.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ClipRect.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ShapeLibrary.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/TouchReceiver.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiInputSystem.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace sb {
namespace {

// Colours are red, green, blue and alpha from 0 to 1; the alpha of 0.55 lets the game show through
// the backdrop.
constexpr Color kBackdrop{0.03f, 0.04f, 0.08f, 0.55f};
constexpr Color kCard{0.12f, 0.14f, 0.22f, 0.98f};
constexpr Color kCardEdge{0.30f, 0.52f, 0.95f, 1.0f};
constexpr Color kRow{0.17f, 0.19f, 0.29f, 1.0f};
constexpr Color kField{0.07f, 0.08f, 0.13f, 1.0f};
constexpr Color kAccent{0.30f, 0.52f, 0.95f, 1.0f};
constexpr Color kAccentSoft{0.55f, 0.72f, 1.0f, 1.0f};
constexpr Color kTitle{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kText{0.80f, 0.84f, 0.92f, 1.0f};
constexpr Color kMuted{0.55f, 0.60f, 0.72f, 1.0f};
constexpr Color kNeutralButton{0.26f, 0.29f, 0.40f, 1.0f};

constexpr float kHeaderFont = 38;
constexpr float kBodyFont = 36;
constexpr int kPanelSortingOrder = 20000;  // over every screen, under an open drop-down list

// Puts `object`'s rectangle between two anchors of its parent with the given corner offsets.
UiRect& Place(GameObject& object, Vector2 anchorMin, Vector2 anchorMax, Vector2 offsetMin,
              Vector2 offsetMax) {
    UiRect& r = UiRect::Of(object);
    // Anchors are fractions of the parent, {0, 0} its lower left corner and {1, 1} its upper
    // right. Offsets are measured from them with y upwards, so an inset from the right or the top
    // is negative.
    r.SetAnchors(anchorMin, anchorMax);
    r.SetOffsets(offsetMin, offsetMax);
    return r;
}

// A band across the top of the parent: `top` units below its top edge, `height` high, inset by `left`
// and `right` from the sides.
UiRect& TopBand(GameObject& object, float top, float height, float left = 0, float right = 0) {
    // For top 14, height 56 and sides of 28 the corners are {28, -70} and {-28, -14}: a band from
    // 14 to 70 units below the parent's top edge.
    return Place(object, {0, 1}, {1, 1}, {left, -top - height}, {-right, -top});
}

// Makes a label whose position and 100 by 100 size are only provisional: the callers lay it out
// afterwards through its rectangle. Labels made with an empty text are filled later by the widget
// or control that holds them.
Label& PanelText(World& world, std::string name, Transform& parent, std::string_view text, float size,
                 Color color, TextAlign align = TextAlign::MiddleLeft) {
    Label& l = MakeLabel(world, std::move(name), &parent, text, size, {}, {100, 100}, align);
    l.SetColor(color);
    return l;
}

// The widget's root: a rectangle of the widget's height (its width follows the list) on a soft row panel.
GameObject& WidgetRoot(GameObject& root, float height, bool panel = true) {
    World& world = root.GetWorld();
    UiRect& r = UiRect::Of(root);
    r.SetSizeDelta({900, height});
    // The separator and the button pass false and get no row panel behind them.
    if (panel) {
        Image& bg = root.Add<Image>();
        bg.SetSprite(UiSystem::Of(world).Shapes().RoundedRect(22));
        // Sliced drawing stretches the middle of the sprite and keeps the rounded corners in shape
        // at any row width.
        bg.SetMode(ImageMode::Sliced);
        bg.SetColor(kRow);
    }
    return root;
}

// Makes a button in the panel's type style. The 200 by 90 size is provisional, as the callers
// place the button themselves; the caption is the label found among the button's children, and
// without one the styling is skipped.
Button& FlatButton(World& world, std::string name, Transform& parent, std::string_view text, Color color) {
    Button& b = MakeButton(world, std::move(name), &parent, text, {}, {200, 90}, color);
    if (Label* l = b.Owner().FindInChildren<Label>()) {
        l->SetFontSize(kBodyFont);
        l->SetBold(true);
    }
    return b;
}

// Builds a section title with a thin accent line under it. The title's text stays empty until
// CheatMenuSeparator::Initialize writes it.
void BuildSeparator(GameObject& root) {
    World& world = root.GetWorld();
    WidgetRoot(root, 96, false);
    CheatMenuSeparator& w = root.Add<CheatMenuSeparator>();
    Label& title = PanelText(world, "Text", root.GetTransform(), "", 40, kAccentSoft);
    title.SetBold(true);
    Place(title.Owner(), {0, 0}, {1, 1}, {12, 14}, {-12, 0});
    Image& line =
        MakeImage(world, "Line", &root.GetTransform(), {}, {}, Color{kAccent.r, kAccent.g, kAccent.b, 0.6f});
    // The line lies 4 to 8 units above the bottom edge, and the title's lower inset of 14 keeps
    // the text clear of it.
    Place(line.Owner(), {0, 0}, {1, 0}, {12, 4}, {-12, 8});
    w.text = &title;
}

void BuildButton(GameObject& root) {
    World& world = root.GetWorld();
    WidgetRoot(root, 112, false);
    CheatMenuButton& w = root.Add<CheatMenuButton>();
    Button& b = FlatButton(world, "Button", root.GetTransform(), "", kAccent);
    // The button fills the whole root, so the row is one press area 112 units high.
    Place(b.Owner(), {0, 0}, {1, 1}, {}, {});
    w.button = &b;
    // The label comes with the button, so it is looked up there instead of being made here.
    w.text = b.Owner().FindInChildren<Label>();
}

// Builds a row with a header above, and a text box and an apply button side by side below. In the
// height of 200 the header ends 70 below the top, which is 130 above the bottom, and the box
// reaches up to 118, leaving a gap of 12.
void BuildInputField(GameObject& root) {
    World& world = root.GetWorld();
    ShapeLibrary& shapes = UiSystem::Of(world).Shapes();
    WidgetRoot(root, 200);
    CheatMenuInputField& w = root.Add<CheatMenuInputField>();
    Transform& t = root.GetTransform();

    Label& header = PanelText(world, "Header", t, "", kHeaderFont, kTitle);
    TopBand(header.Owner(), 14, 56, 28, 28);

    Image& box = MakeImage(world, "InputField", &t, {}, {}, kField, shapes.RoundedRect(18));
    // The box ends 264 from the right edge and the apply button starts 240 from it, so 24 units
    // stay between them at any row width.
    Place(box.Owner(), {0, 0}, {1, 0}, {24, 22}, {-264, 118});
    TextField& field = box.Owner().Add<TextField>();
    Label& shown = PanelText(world, "Text", box.GetTransform(), "", kBodyFont, kTitle);
    Place(shown.Owner(), {0, 0}, {1, 1}, {22, 0}, {-22, 0});
    Label& hint = PanelText(world, "Placeholder", box.GetTransform(), "Enter a value", kBodyFont, kMuted);
    // Same rectangle as the text label, so the hint stands where the typed text will appear.
    Place(hint.Owner(), {0, 0}, {1, 1}, {22, 0}, {-22, 0});
    field.SetTextLabel(&shown);
    field.SetPlaceholder(&hint);

    Button& apply = FlatButton(world, "Apply", t, "Apply", kAccent);
    Place(apply.Owner(), {1, 0}, {1, 0}, {-240, 22}, {-24, 118});

    w.inputField = &field;
    w.applyButton = &apply;
    w.headerText = &header;
}

// Builds a row of three layers, from the top: header and current value, the track between its two
// limits, and the whole-number switch with its caption.
void BuildSlider(GameObject& root) {
    World& world = root.GetWorld();
    ShapeLibrary& shapes = UiSystem::Of(world).Shapes();
    WidgetRoot(root, 250);
    CheatMenuSlider& w = root.Add<CheatMenuSlider>();
    Transform& t = root.GetTransform();

    Label& header = PanelText(world, "Header", t, "", kHeaderFont, kTitle);
    TopBand(header.Owner(), 14, 56, 28, 200);
    Label& value = PanelText(world, "Value", t, "", kHeaderFont, kAccentSoft, TextAlign::MiddleRight);
    value.SetBold(true);
    TopBand(value.Owner(), 14, 56, 600, 28);

    Label& minText = PanelText(world, "Min", t, "", 30, kMuted, TextAlign::MiddleCenter);
    TopBand(minText.Owner(), 92, 64, 16, 0);
    UiRect::Of(minText.Owner()).SetAnchors({0, 1}, {0, 1});
    // Replaces the band with a box 100 wide and 64 high at the left side. Its middle is 124 below
    // the top (92 + 32), the same as the middle of the track (110 + 14), so the limit and the
    // track line up.
    UiRect::Of(minText.Owner()).SetOffsets({16, -156}, {116, -92});
    Label& maxText = PanelText(world, "Max", t, "", 30, kMuted, TextAlign::MiddleCenter);
    UiRect::Of(maxText.Owner()).SetAnchors({1, 1}, {1, 1});
    UiRect::Of(maxText.Owner()).SetOffsets({-116, -156}, {-16, -92});

    // The slider: a dark track with an accent fill and a round handle; pressing anywhere on it sets it.
    Image& track = MakeImage(world, "Slider", &t, {}, {}, kField, shapes.RoundedRect(14));
    // The side insets of 130 keep the track clear of the limit texts, which end 116 from either
    // edge.
    TopBand(track.Owner(), 110, 28, 130, 130);
    Slider& slider = track.Owner().Add<Slider>();
    Image& fill = MakeImage(world, "Fill", &track.GetTransform(), {}, {}, kAccent, shapes.RoundedRect(14));
    // The fill and the handle are laid out for a half-way value, then handed to the slider below.
    Place(fill.Owner(), {0, 0}, {0.5f, 1}, {}, {});
    // Touches pass through the fill and the handle to the track, which carries the Slider.
    fill.SetRaycastTarget(false);
    Image& handle =
        MakeImage(world, "Handle", &track.GetTransform(), {}, {64, 64}, kTitle, shapes.Circle(128));
    UiRect::Of(handle.Owner()).SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    handle.SetRaycastTarget(false);
    slider.SetFillRect(&UiRect::Of(fill.Owner()));
    slider.SetHandleRect(&UiRect::Of(handle.Owner()));
    slider.SetTargetGraphic(&handle);

    // The whole-number switch: a rounded box with a check mark, and its caption.
    Image& box = MakeImage(world, "Toggle", &t, {}, {}, kField, shapes.RoundedRect(14));
    // A 64 by 64 box; the check mark inside, inset by 8 on each side, is 48 by 48, and the caption
    // starts 18 to the right of the box.
    Place(box.Owner(), {0, 0}, {0, 0}, {28, 22}, {92, 86});
    Toggle& toggle = box.Owner().Add<Toggle>();
    Image& check =
        MakeImage(world, "Check", &box.GetTransform(), {}, {}, kAccentSoft, shapes.Icon(IconKind::Check));
    Place(check.Owner(), {0, 0}, {1, 1}, {8, 8}, {-8, -8});
    check.SetRaycastTarget(false);
    toggle.SetCheckGraphic(&check);
    Label& caption = PanelText(world, "ToggleCaption", t, "Whole numbers", 32, kText);
    Place(caption.Owner(), {0, 0}, {1, 0}, {110, 22}, {-28, 86});

    // CheatMenuSlider tests each of these references before use, so a part left unset here is
    // skipped without an error.
    w.headerText = &header;
    w.slider = &slider;
    w.toggle = &toggle;
    w.minValueText = &minText;
    w.maxValueText = &maxText;
    w.currentValueText = &value;
}

// Builds a row with a header and a box that opens the option list. The caption inside the box is
// the label handed to the Dropdown; the options come later from CheatMenuDropdown::Initialize.
void BuildDropdown(GameObject& root) {
    World& world = root.GetWorld();
    ShapeLibrary& shapes = UiSystem::Of(world).Shapes();
    WidgetRoot(root, 200);
    CheatMenuDropdown& w = root.Add<CheatMenuDropdown>();
    Transform& t = root.GetTransform();

    Label& header = PanelText(world, "Header", t, "", kHeaderFont, kTitle);
    TopBand(header.Owner(), 14, 56, 28, 28);
    Image& box = MakeImage(world, "Dropdown", &t, {}, {}, kField, shapes.RoundedRect(18));
    Place(box.Owner(), {0, 0}, {1, 0}, {24, 22}, {-24, 118});
    Dropdown& dropdown = box.Owner().Add<Dropdown>();
    Label& caption = PanelText(world, "Caption", box.GetTransform(), "", kBodyFont, kTitle);
    Place(caption.Owner(), {0, 0}, {1, 1}, {22, 0}, {-90, 0});
    Image& arrow =
        MakeImage(world, "Arrow", &box.GetTransform(), {}, {}, kAccentSoft, shapes.Icon(IconKind::Arrow));
    // A 48 by 48 box, 28 in from the right edge; the caption's right inset of 90 keeps long texts
    // off the arrow.
    Place(arrow.Owner(), {1, 0.5f}, {1, 0.5f}, {-76, -24}, {-28, 24});
    arrow.GetTransform().SetLocalEulerAngles({0, 0, -90});
    arrow.SetRaycastTarget(false);
    dropdown.SetCaption(&caption);
    // Gives the open list the colours of the panel, with the accent marking the chosen row.
    DropdownStyle style;
    style.listColor = kCard;
    style.rowColor = kRow;
    style.chosenRowColor = kAccent;
    dropdown.SetStyle(style);

    w.headerText = &header;
    w.dropdown = &dropdown;
}

// Builds the tallest row, 640 high: the label from 14 to 70 below the top, the picker from 84 to
// 504, and the two buttons from 528 to 616.
void BuildColorPicker(GameObject& root) {
    World& world = root.GetWorld();
    WidgetRoot(root, 640);
    CheatMenuColorPicker& w = root.Add<CheatMenuColorPicker>();
    Transform& t = root.GetTransform();

    Label& label = PanelText(world, "Text", t, "", kHeaderFont, kTitle);
    TopBand(label.Owner(), 14, 56, 28, 28);
    GameObject& pickerObject = MakeUiObject(world, "ColorPicker", &t, {}, {800, 420});
    // The band replaces the width of 800 given above, so the picker stretches with the row.
    TopBand(pickerObject, 84, 420, 28, 28);
    ColorPicker& picker = pickerObject.Add<ColorPicker>();

    Button& reset = FlatButton(world, "Reset", t, "Reset", kNeutralButton);
    // Reset ends 10 before the middle and Apply starts 10 after it, so they share the width evenly
    // with a gap of 20.
    Place(reset.Owner(), {0, 0}, {0.5f, 0}, {24, 24}, {-10, 112});
    Button& apply = FlatButton(world, "Apply", t, "Apply", kAccent);
    Place(apply.Owner(), {0.5f, 0}, {1, 0}, {10, 24}, {-24, 112});

    w.colorPicker = &picker;
    w.text = &label;
    w.resetButton = &reset;
    w.applyButton = &apply;
}

// Builds the whole menu under one root: the open button, then the panel with its card, title,
// close button and scrolling list. The menu component is added last, when the parts it refers to
// exist.
void BuildPanel(GameObject& root, const std::shared_ptr<const WidgetsContainer>& widgets,
                const TemplatePtr& events) {
    World& world = root.GetWorld();
    ShapeLibrary& shapes = UiSystem::Of(world).Shapes();
    world.KeepAcrossScenes(root);
    root.Add<UiRect>();
    Canvas& canvas = root.Add<Canvas>();
    canvas.SetSortingOrder(kPanelSortingOrder);
    root.Add<TouchReceiver>();
    Transform& t = root.GetTransform();

    // The open button: round, near the top right corner, draggable anywhere.
    // Its accent rim is the button's own image; the dark face and the gear sit on it.
    Image& openImage = MakeImage(world, "OpenButton", &t, {}, {}, kAccent, shapes.Circle(128));
    // The box is 130 by 130, so the circle stays round; it starts 60 from the right edge and 200
    // below the top.
    Place(openImage.Owner(), {1, 1}, {1, 1}, {-190, -330}, {-60, -200});
    Button& open = openImage.Owner().Add<Button>();
    // The button has a group of its own, apart from the panel's, so the menu can handle the two
    // separately.
    UiGroup& openGroup = openImage.Owner().Add<UiGroup>();
    Image& face = MakeImage(world, "Face", &openImage.GetTransform(), {}, {}, Color{0.12f, 0.14f, 0.22f, 1},
                            shapes.Circle(128));
    // The inset of 6 is what leaves the accent rim visible.
    Place(face.Owner(), {0, 0}, {1, 1}, {6, 6}, {-6, -6});
    face.SetRaycastTarget(false);
    Image& gear =
        MakeImage(world, "Icon", &openImage.GetTransform(), {}, {}, kTitle, shapes.Icon(IconKind::Gear));
    Place(gear.Owner(), {0, 0}, {1, 1}, {26, 26}, {-26, -26});
    gear.SetRaycastTarget(false);
    OpenCheatMenuButton& drag = openImage.Owner().Add<OpenCheatMenuButton>();
    drag.canvas = &canvas;
    drag.button = &open;

    // The panel: the dimmed game behind a rounded card (the backdrop takes every touch outside it).
    GameObject& panel = MakeUiObject(world, "CheatPanel", &t);
    UiRect::Of(panel).FillParent();
    UiGroup& panelGroup = panel.Add<UiGroup>();
    Image& backdrop = MakeImage(world, "Backdrop", &panel.GetTransform(), {}, {}, kBackdrop);
    UiRect::Of(backdrop.Owner()).FillParent();
    Image& edge =
        MakeImage(world, "CardEdge", &panel.GetTransform(), {}, {}, kCardEdge, shapes.RoundedRect(44));
    // The edge is 4 units larger than the card on each side and is made first, so it shows as a
    // thin rim around it. The corner sizes differ by the same 4 (44 and 40) to keep the rim even;
    // change both together.
    Place(edge.Owner(), {0, 0}, {1, 1}, {36, 116}, {-36, -116});
    Image& card = MakeImage(world, "Card", &panel.GetTransform(), {}, {}, kCard, shapes.RoundedRect(40));
    Place(card.Owner(), {0, 0}, {1, 1}, {40, 120}, {-40, -120});
    Transform& c = card.GetTransform();

    Label& title = PanelText(world, "Title", c, "Cheats", 60, kTitle);
    title.SetBold(true);
    // The right inset of 180 keeps the title clear of the close button, which reaches 142 in from
    // that side.
    TopBand(title.Owner(), 30, 100, 48, 180);
    Image& closeImage = MakeImage(world, "CloseButton", &c, {}, {}, kNeutralButton, shapes.Circle(128));
    Place(closeImage.Owner(), {1, 1}, {1, 1}, {-142, -136}, {-36, -30});
    Button& close = closeImage.Owner().Add<Button>();
    Image& cross =
        MakeImage(world, "Icon", &closeImage.GetTransform(), {}, {}, kTitle, shapes.Icon(IconKind::Close));
    Place(cross.Owner(), {0, 0}, {1, 1}, {28, 28}, {-28, -28});
    cross.SetRaycastTarget(false);
    Image& rule = MakeImage(world, "Rule", &c, {}, {}, Color{1, 1, 1, 0.08f});
    TopBand(rule.Owner(), 156, 3, 40, 40);

    // The list: a clipped viewport that scrolls its content vertically.
    GameObject& viewport = MakeUiObject(world, "Viewport", &c);
    // The list starts 170 below the card's top, 11 under the rule, which ends at 159 (156 + 3).
    Place(viewport, {0, 0}, {1, 1}, {24, 30}, {-24, -170});
    viewport.Add<TouchArea>();
    viewport.Add<ClipRect>();
    ScrollView& scroll = viewport.Add<ScrollView>();
    GameObject& content = MakeUiObject(world, "Content", &viewport.GetTransform());
    UiRect& contentRect = UiRect::Of(content);
    // The content is anchored to the viewport's top edge over its full width, with its pivot on
    // that edge, so added height grows downwards and the first widget stays at the top. It starts
    // with no height.
    contentRect.SetAnchors({0, 1}, {1, 1});
    contentRect.SetPivot({0.5f, 1});
    contentRect.SetSizeDelta({0, 0});
    contentRect.SetAnchoredPosition({0, 0});
    scroll.SetContent(&contentRect);
    scroll.SetHorizontal(false);
    scroll.SetMovement(ScrollMovement::Elastic);

    CheatMenuCanvas& menu = root.Add<CheatMenuCanvas>();
    menu.eventSystemPrefab = events;
    menu.openButton = &open;
    menu.openButtonCanvasGroup = &openGroup;
    menu.closeButton = &close;
    menu.cheatPanelCanvasGroup = &panelGroup;
    menu.cheatPanelRoot = &panel;
    menu.widgetsRoot = &contentRect;
    menu.widgetsContainer = widgets;
}

}  // namespace

// The container is filled here through a writable pointer and returned as const, so its holders
// share one set of templates and cannot replace them.
std::shared_ptr<const WidgetsContainer> MakeCheatWidgetTemplates() {
    auto c = std::make_shared<WidgetsContainer>();
    c->cheatMenuButton = MakeTemplate("CheatMenu/Button", BuildButton);
    c->cheatMenuInputField = MakeTemplate("CheatMenu/InputField", BuildInputField);
    c->separator = MakeTemplate("CheatMenu/Separator", BuildSeparator);
    c->cheatMenuSlider = MakeTemplate("CheatMenu/Slider", BuildSlider);
    c->cheatMenuDropdown = MakeTemplate("CheatMenu/Dropdown", BuildDropdown);
    c->cheatMenuColorPicker = MakeTemplate("CheatMenu/ColorPicker", BuildColorPicker);
    return c;
}

TemplatePtr MakeCheatEventSystemTemplate() {
    return MakeTemplate("CheatMenu/EventSystem", [](GameObject& root) { root.Add<UiInputSystem>(); });
}

TemplatePtr MakeCheatMenuTemplate(std::shared_ptr<const WidgetsContainer> widgets, TemplatePtr eventSystem) {
    return MakeTemplate(std::string(CheatMenuCanvas::kResourcePath),
                        [widgets = std::move(widgets), eventSystem = std::move(eventSystem)](
                            GameObject& root) { BuildPanel(root, widgets, eventSystem); });
}

void RegisterCheatMenuResource(AssetDatabase& resources) {
    resources.RegisterResource<Template>(
        std::string(CheatMenuCanvas::kResourcePath),
        MakeCheatMenuTemplate(MakeCheatWidgetTemplates(), MakeCheatEventSystemTemplate()));
}

}  // namespace sb
