/*
 * Keeps the UI state of one world and advances it through Step. Drawing and touch share one path:
 * SortedCanvases gives the canvas order, and CollectItems walks a canvas into a flat back-to-front
 * list. The renderer reads that list forwards, while Raycast reads it backwards to find the
 * top-most hit. Canvases, input systems and the focused field are held through Ref and checked
 * before use. The scratch vectors are reused, so their contents last only until the next call that
 * fills them.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ClipRect.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/ShapeLibrary.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TouchReceiver.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiInputSystem.h"
#include "platform/ui/UiKeyboard.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiRenderer.h"

namespace sb {

UiSystem::UiSystem(World& world)
    : world_(world),
      fonts_(std::make_unique<FontLibrary>()),
      shapes_(std::make_unique<ShapeLibrary>()),
      router_(std::make_unique<PointerRouter>(*this)),
      keyboard_(std::make_unique<UiKeyboard>()),
      renderer_(std::make_unique<UiRenderer>(*this)) {
    system_ = world_.AddSystem(FramePhase::Early, [this](World&, float) { Step(); });
}

// Defined here, where the types held by unique_ptr are complete; the header only declares them.
UiSystem::~UiSystem() = default;

UiSystem& UiSystem::Of(World& world) {
    if (auto* s = world.Service<UiSystem>()) return *s;
    return world.InstallService(std::make_unique<UiSystem>(world));
}

void UiSystem::AddCanvas(Canvas& canvas) {
    for (auto& e : canvases_)
        if (e.canvas.Get() == &canvas) return;
    // The counter only grows, so a canvas that was removed and added again sorts after others of
    // equal rank.
    canvases_.push_back({Ref<Canvas>(&canvas), nextOrder_++});
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    // Entries whose canvas no longer exists are swept out along the way.
    std::erase_if(canvases_, [&](const CanvasEntry& e) { return !e.canvas || e.canvas.Get() == &canvas; });
}

void UiSystem::AddInputSystem(UiInputSystem& system) {
    for (auto& r : inputSystems_)
        if (r.Get() == &system) return;
    inputSystems_.emplace_back(&system);
}

void UiSystem::RemoveInputSystem(UiInputSystem& system) {
    std::erase_if(inputSystems_, [&](const Ref<UiInputSystem>& r) { return !r || r.Get() == &system; });
}

UiInputSystem* UiSystem::ActiveInputSystem() const {
    for (auto& r : inputSystems_)
        if (UiInputSystem* s = r.Get())
            if (s->IsActiveAndEnabled()) return s;
    return nullptr;
}

void UiSystem::SortedCanvases(std::vector<Canvas*>& out) const {
    // Holds pointers into canvases_, so it is refilled on each call and must not be used across
    // registry changes.
    scratchEntries_.clear();
    for (const auto& e : canvases_)
        if (Canvas* c = e.canvas.Get())
            if (c->IsActiveAndEnabled()) scratchEntries_.push_back(&e);
    // Camera-space canvases first (as the camera draws them), then overlays on top; within each, by
    // sorting order, camera-space planes farther away first, then in the order they were enabled.
    auto before = [](const CanvasEntry* a, const CanvasEntry* b) {
        const Canvas& ca = *a->canvas.Get();
        const Canvas& cb = *b->canvas.Get();
        const bool oa = ca.RootCanvas().RenderMode() == CanvasRenderMode::ScreenOverlay;
        const bool ob = cb.RootCanvas().RenderMode() == CanvasRenderMode::ScreenOverlay;
        if (oa != ob) return !oa;
        if (ca.SortingOrder() != cb.SortingOrder()) return ca.SortingOrder() < cb.SortingOrder();
        if (!oa) {
            const float da = ca.RootCanvas().PlaneDistance(), db = cb.RootCanvas().PlaneDistance();
            // With equal sorting orders a plane at 100 comes before one at 50, so the nearer one
            // is drawn over it.
            if (da != db) return da > db;
        }
        // Differs for each entry, so no two canvases tie and the result is repeatable.
        return a->order < b->order;
    };
    // Insertion sort: a handful of canvases, stable, and no temporary buffer (steady frames allocate
    // nothing).
    for (size_t i = 1; i < scratchEntries_.size(); ++i)
        for (size_t j = i; j > 0 && before(scratchEntries_[j], scratchEntries_[j - 1]); --j)
            std::swap(scratchEntries_[j], scratchEntries_[j - 1]);
    out.clear();
    for (const CanvasEntry* e : scratchEntries_)
        out.push_back(e->canvas.Get());
}

// The state is passed by value, so what a group or clip changes reaches its own subtree but not
// its siblings.
void UiSystem::Walk(GameObject& go, const Canvas& canvas, WalkState state, std::vector<UiItem>& out) const {
    // The starting canvas must not be taken for a nested one, or the walk would end at once.
    if (&go != &canvas.Owner()) {
        if (const Canvas* nested = go.Find<Canvas>())
            if (nested->Enabled()) return;  // drawn as its own list
    }
    if (const UiGroup* g = go.Find<UiGroup>()) {
        if (g->Enabled()) {
            // Drops the inherited alpha and blocking but not the clip: a group that ignores its
            // parents is still cut by a ClipRect above it.
            if (g->IgnoreParentGroups()) {
                state.alpha = 1;
                state.blocks = true;
            }
            state.alpha *= g->Alpha();
            state.blocks = state.blocks && g->BlocksRaycasts();
        }
    }
    if (const ClipRect* c = go.Find<ClipRect>()) {
        std::array<Vector2, 4> px;
        const UiRect* r = go.Find<UiRect>();
        if (c->Enabled() && r && r->ScreenCorners(px)) {
            // Bounding box of the four corners in pixels, so a rotated rectangle clips to the
            // upright box around it.
            float x0 = px[0].x, y0 = px[0].y, x1 = px[0].x, y1 = px[0].y;
            for (const Vector2& p : px) {
                x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x),
                y1 = std::max(y1, p.y);
            }
            if (state.clipped) {
                x0 = std::max(x0, state.clip.XMin()), y0 = std::max(y0, state.clip.YMin());
                x1 = std::min(x1, state.clip.XMax()), y1 = std::min(y1, state.clip.YMax());
            }
            state.clipped = true;
            // Clips that do not meet end up empty, not negative: 0 to 100 met by 150 to 200 gives
            // x0 150, x1 100 and width 0.
            state.clip = Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
        }
    }
    const size_t mark = scratchGraphics_.size();
    go.FindAll<Graphic>(scratchGraphics_);
    for (size_t i = mark; i < scratchGraphics_.size(); ++i)
        if (scratchGraphics_[i]->Enabled())
            out.push_back({scratchGraphics_[i], state.alpha, state.blocks, state.clipped, state.clip});
    // Cut back before the children are visited, so they reuse the same storage.
    scratchGraphics_.resize(mark);
    for (Transform* child : go.GetTransform().Children()) {
        GameObject& c = child->Owner();
        if (c.ActiveSelf() && !c.IsDestroyPending()) Walk(c, canvas, state, out);
    }
}

void UiSystem::CollectItems(Canvas& canvas, std::vector<UiItem>& out) const {
    out.clear();
    if (!canvas.IsActiveAndEnabled()) return;
    // Groups above a nested canvas still apply to it.
    WalkState state;
    if (const Transform* parent = canvas.GetTransform().Parent()) {
        const UiGroup::Effective above = UiGroup::Combined(parent->Owner());
        state.alpha = above.alpha;
        state.blocks = above.blocksRaycasts;
    }
    scratchGraphics_.clear();
    Walk(canvas.Owner(), canvas, state, out);
}

void UiSystem::RefreshLayout(int screenWidth, int screenHeight) {
    for (auto& e : canvases_)
        if (Canvas* c = e.canvas.Get())
            if (c->IsActiveAndEnabled() && c->IsRoot()) c->Refresh(screenWidth, screenHeight);
}

Graphic* UiSystem::Raycast(Vector2 screen) {
    SortedCanvases(scratchCanvases_);
    // What is drawn last lies on top, so the canvases and, further down, their items are tried in
    // reverse.
    for (auto it = scratchCanvases_.rbegin(); it != scratchCanvases_.rend(); ++it) {
        Canvas& canvas = **it;
        const TouchReceiver* receiver = canvas.Owner().Find<TouchReceiver>();
        if (!receiver || !receiver->Enabled()) continue;
        if (!canvas.RootCanvas().PixelRect().Contains(screen)) continue;
        CollectItems(canvas, scratchItems_);
        for (auto g = scratchItems_.rbegin(); g != scratchItems_.rend(); ++g) {
            Graphic& graphic = *g->graphic;
            if (!g->blocksRaycasts || !graphic.RaycastTarget()) continue;
            if (g->clipped && !g->clip.Contains(screen)) continue;
            const UiRect* rect = graphic.GetRect();
            Vector2 local;
            if (rect && rect->ScreenPointToLocal(screen, local) && graphic.HitTestLocal(local))
                return &graphic;
        }
    }
    return nullptr;
}

TextField* UiSystem::Focused() const {
    return focus_.Get();
}

void UiSystem::SetFocus(TextField* field) {
    TextField* old = focus_.Get();
    if (old == field) return;
    // Switched before the callbacks, so FocusLost already sees the new focus; it may move the
    // focus again, hence the check before FocusGained.
    focus_ = Ref<TextField>(field);
    if (old) old->FocusLost();
    if (field && focus_.Get() == field) field->FocusGained();
}

void UiSystem::ClearFocus() {
    SetFocus(nullptr);
}

void UiSystem::PressedOn(GameObject* hitObject) {
    TextField* f = focus_.Get();
    if (!f) return;
    const Transform& field = f->GetTransform();
    // A press on the field or on something beneath it keeps the focus; a press on nothing ends it.
    if (hitObject && (hitObject == &f->Owner() || hitObject->GetTransform().IsChildOf(field))) return;
    ClearFocus();
}

void UiSystem::Step() {
    InputState& in = world_.Input();
    // Done before routing, so hit tests use the layout for the current screen size.
    RefreshLayout(in.screenWidth, in.screenHeight);
    UiInputSystem* system = ActiveInputSystem();
    router_->Step(in, system);
    if (system) {
        for (const KeyboardEvent& e : keyboard_->Pending()) {
            // Read anew for each event, since handling one may move or end the focus; events left
            // after a break are dropped by Clear.
            TextField* f = focus_.Get();
            if (!f || !f->IsActiveAndEnabled()) break;
            f->HandleKeyboard(e);
        }
    }
    keyboard_->Clear();
}

}  // namespace sb
