/*
 * Builds the dialog and the loading screen in code. Each builder receives an empty root object,
 * gives it the common screen root, hangs images and labels under it and adds the screen component
 * last, once the parts it needs exist. Builders are wrapped in templates, which the registry
 * stores by name and the screen manager later spawns. Elements are created back to front, because
 * a later sibling is drawn over an earlier one, so reordering the calls changes the look.
 */
#include "ui/framework/ModuleScreenTemplates.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ShapeLibrary.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "ui/framework/DialogScreen.h"
#include "ui/framework/LoadingScreen.h"
#include "ui/framework/LoadingSpinner.h"
#include "ui/framework/ScreenTemplateParts.h"
#include "ui/framework/ScreenTemplateRegistry.h"

namespace sb {

namespace {

constexpr Color kBackdrop{0.03f, 0.04f, 0.08f, 0.6f};
constexpr Color kPanel{0.12f, 0.14f, 0.22f, 1.0f};
constexpr Color kPanelEdge{0.30f, 0.52f, 0.95f, 1.0f};
constexpr Color kTitle{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kMessage{0.80f, 0.84f, 0.92f, 1.0f};
constexpr Color kAccent{0.30f, 0.52f, 0.95f, 1.0f};

// A full-screen image under the screen root that also catches every touch, so nothing below the
// screen can be pressed through it.
Image& Backdrop(World& world, Transform& root, Color color) {
    Image& backdrop = MakeImage(world, "Backdrop", &root, {}, {}, color);
    // The image is made with no position or size; stretching it over the parent is what gives it
    // its extent.
    UiRect::Of(backdrop.Owner()).FillParent();
    return backdrop;
}

void BuildDialog(GameObject& root) {
    World& world = root.GetWorld();
    BuildScreenRoot(root);
    Transform& t = root.GetTransform();
    Backdrop(world, t, kBackdrop);

    ShapeLibrary& shapes = UiSystem::Of(world).Shapes();
    // The rim copy is 868 by 648, so 4 units show on each side. Its corner radius of 40 is the
    // panel's 36 plus the same 4, which keeps the rim equally wide round the corners.
    const Vector2 panelSize{860, 640};
    // A thin accent rim: the panel drawn over a slightly larger accent-coloured copy.
    MakeImage(world, "PanelEdge", &t, {}, panelSize + Vector2{8, 8}, kPanelEdge, shapes.RoundedRect(40));
    Image& panel = MakeImage(world, "Panel", &t, {}, panelSize, kPanel, shapes.RoundedRect(36));
    Transform& p = panel.GetTransform();

    // Header and body start with empty text; the screen gets pointers to both through SetParts
    // below. Positions are relative to the panel: the header spans y 165 to 275, the body -95 to
    // 155 and the button -277 to -153, so they don't overlap.
    Label& header = MakeLabel(world, "Header", &p, "", 60, {0, 220}, {780, 110});
    header.SetBold(true);
    header.SetColor(kTitle);
    Label& body = MakeLabel(world, "Body", &p, "", 40, {0, 30}, {760, 250});
    body.SetWrap(true);
    body.SetColor(kMessage);
    Button& ok = MakeButton(world, "CloseButton", &p, "OK", {0, -215}, {420, 124}, kAccent);

    root.Add<DialogScreen>().SetParts(&ok, &header, &body);
}

void BuildLoading(GameObject& root) {
    World& world = root.GetWorld();
    BuildScreenRoot(root);
    Transform& t = root.GetTransform();
    // At 0.94 alpha this hides what lies below almost completely, while the dialog's backdrop at
    // 0.6 leaves it visible.
    Backdrop(world, t, Color{0.05f, 0.06f, 0.10f, 0.94f});

    ShapeLibrary& shapes = UiSystem::Of(world).Shapes();
    // The ring: a faint full circle with a three-quarter arc turning over it.
    MakeImage(world, "Track", &t, {0, 60}, {170, 170}, Color{1, 1, 1, 0.12f}, shapes.Circle(170));
    Image& arc = MakeImage(world, "Spinner", &t, {0, 60}, {170, 170}, kAccent, shapes.Circle(170));
    arc.SetFillMethod(FillMethod::Radial);
    // A radial fill of 0.75 leaves 270 degrees of the circle, and the gap is what makes the
    // turning visible.
    arc.SetFillAmount(0.75f);
    arc.SetRaycastTarget(false);
    // The spinner turns the object it sits on, so it goes on the arc alone; track, hole and
    // caption are siblings and stay still.
    arc.Owner().Add<LoadingSpinner>();
    // An opaque disc in the backdrop's colour covers the middle of both circles. With diameters of
    // 170 and 130 a ring 20 units wide remains.
    MakeImage(world, "Hole", &t, {0, 60}, {130, 130}, Color{0.05f, 0.06f, 0.10f, 1.0f}, shapes.Circle(130))
        .SetRaycastTarget(false);

    Label& caption = MakeLabel(world, "Caption", &t, "Loading...", 44, {0, -110}, {600, 80});
    caption.SetColor(kMessage);

    root.Add<LoadingScreen>();
}

}  // namespace

TemplatePtr MakeDialogScreenTemplate() {
    return MakeTemplate("Dialog", BuildDialog);
}
TemplatePtr MakeLoadingScreenTemplate() {
    return MakeTemplate("Loading", BuildLoading);
}

// The registry key carries the folder ("Screens/Dialog"), while the template itself is named
// plainly ("Dialog"). The catalogue has to use the key.
void RegisterModuleScreens(ScreenTemplateRegistry& registry) {
    registry.Register(std::string(ModuleScreenTemplates::kDialog), MakeDialogScreenTemplate());
    registry.Register(std::string(ModuleScreenTemplates::kLoading), MakeLoadingScreenTemplate());
}

}  // namespace sb
