// The UI of one world (a World service, installed by `Of(world)` on first use): the registry of enabled
// canvases and input event systems, the per-frame layout of every canvas for the current screen size,
// the pointer router and keyboard text for the focused text field (a FramePhase::Early system), hit
// testing, and the shared resources the UI draws with (texture ids, fonts, generated shape sprites).
//
// Early step, in this order: lay every root canvas out for InputState's screen size; route the pointer
// (presses, drags, releases, clicks) when an input event system is on; hand typed text to the focused
// text field.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/ui/UiTextureRegistry.h"

namespace sb {

class Canvas;
class FontLibrary;
class Graphic;
class PointerRouter;
class ShapeLibrary;
class TextField;
class UiRenderer;
class UiInputSystem;
class UiKeyboard;
struct PointerEvent;

// One graphic of a canvas in drawing order, with the settings of the groups above it.
struct UiItem {
    Graphic* graphic = nullptr;
    float alpha = 1;
    bool blocksRaycasts = true;
    bool clipped = false;  // drawn and touched only inside `clip` (screen pixels)
    Rect clip;
};

class UiSystem final : public EngineService {
public:
    explicit UiSystem(World& world);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // The world's UI, installed (with its Early system) the first time it is asked for.
    static UiSystem& Of(World& world);
    World& GetWorld() const { return world_; }

    // ---- registry (components join on enable, leave on disable) ----
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    void AddInputSystem(UiInputSystem& system);
    void RemoveInputSystem(UiInputSystem& system);
    // The first enabled input event system, or nullptr (then the UI takes no input).
    UiInputSystem* ActiveInputSystem() const;

    // Enabled canvases in drawing order: sorting order, then (camera space) farther planes first, then
    // the order they were enabled in. Written into `out` (cleared first).
    void SortedCanvases(std::vector<Canvas*>& out) const;
    // The graphics `canvas` draws, in drawing order (nested canvases excluded). `out` is cleared first.
    void CollectItems(Canvas& canvas, std::vector<UiItem>& out) const;

    // Lays every root canvas out for a screen of that size.
    void RefreshLayout(int screenWidth, int screenHeight);

    // The top-most graphic that catches a touch at `screen` (pixels): canvases from the top, only those
    // with an enabled TouchReceiver, graphics that are raycast targets under groups that block raycasts.
    Graphic* Raycast(Vector2 screen);

    // ---- text entry ----
    UiKeyboard& Keyboard() { return *keyboard_; }
    TextField* Focused() const;
    void SetFocus(TextField* field);
    void ClearFocus();
    // The router reports every press: one outside the focused field's object ends its editing.
    void PressedOn(GameObject* hitObject);

    // ---- shared resources ----
    UiTextureRegistry& Textures() { return textures_; }
    FontLibrary& Fonts() { return *fonts_; }
    ShapeLibrary& Shapes() { return *shapes_; }
    PointerRouter& Router() { return *router_; }
    UiRenderer& Renderer() { return *renderer_; }

    // Runs the Early step now (the system calls it each frame; tests may too).
    void Step();

private:
    struct CanvasEntry {
        Ref<Canvas> canvas;
        uint64_t order;
    };
    struct WalkState {
        float alpha = 1;
        bool blocks = true;
        bool clipped = false;
        Rect clip;
    };
    void Walk(GameObject& go, const Canvas& canvas, WalkState state, std::vector<UiItem>& out) const;

    World& world_;
    World::SystemId system_ = 0;
    std::vector<CanvasEntry> canvases_;
    uint64_t nextOrder_ = 0;
    std::vector<Ref<UiInputSystem>> inputSystems_;
    Ref<TextField> focus_;
    UiTextureRegistry textures_;
    std::unique_ptr<FontLibrary> fonts_;
    std::unique_ptr<ShapeLibrary> shapes_;
    std::unique_ptr<PointerRouter> router_;
    std::unique_ptr<UiKeyboard> keyboard_;
    std::unique_ptr<UiRenderer> renderer_;
    mutable std::vector<Graphic*> scratchGraphics_;
    mutable std::vector<const CanvasEntry*> scratchEntries_;
    std::vector<Canvas*> scratchCanvases_;
    std::vector<UiItem> scratchItems_;
};

}  // namespace sb
