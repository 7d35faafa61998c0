/*
 * Turns anchors, pivot, position and size into the local x and y of the object's transform, and
 * converts between that local space, world space and screen pixels. Setters refuse non-finite
 * input, store the value and then re-place the transform, for this object alone or for its
 * subtree. Sizes are not cached: Size() asks the parent rectangle, which asks its own, until a
 * parent has no UiRect. The screen conversions need a canvas on the object or above it and read
 * the transforms as last synced.
 */
#include "platform/ui/UiRect.h"

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"

namespace sb {

namespace {

bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Refuses NaN and infinities (a broken tween or a division by zero upstream) with a warning, so one bad
// value never spreads through a whole layout.
bool Accept(const UiRect& r, Vector2 v, const char* what) {
    if (Finite(v)) return true;
    Log::Warning(std::string("UiRect '") + r.Owner().Name() + "': ignored a non-finite " + what);
    return false;
}

}  // namespace

UiRect& UiRect::Of(GameObject& object) {
    if (UiRect* r = object.Find<UiRect>()) return *r;
    return object.Add<UiRect>();
}

void UiRect::SetAnchorMin(Vector2 v) {
    if (!Accept(*this, v, "anchor")) return;
    anchorMin_ = v;
    SyncTree();
}

void UiRect::SetAnchorMax(Vector2 v) {
    if (!Accept(*this, v, "anchor")) return;
    anchorMax_ = v;
    SyncTree();
}

void UiRect::SetAnchors(Vector2 min, Vector2 max) {
    // Both values are checked before either is stored, so a refused call changes nothing.
    if (!Accept(*this, min, "anchor") || !Accept(*this, max, "anchor")) return;
    anchorMin_ = min;
    anchorMax_ = max;
    SyncTree();
}

void UiRect::SetPivot(Vector2 v) {
    if (!Accept(*this, v, "pivot")) return;
    pivot_ = v;
    SyncTree();
}

void UiRect::SetAnchoredPosition(Vector2 v) {
    if (!Accept(*this, v, "anchored position")) return;
    anchoredPosition_ = v;
    // Children place themselves from this rectangle's size and pivot, and a new position changes
    // neither, so only this transform needs writing.
    SyncSelf();
}

void UiRect::SetSizeDelta(Vector2 v) {
    if (!Accept(*this, v, "size")) return;
    if (v == sizeDelta_) return;
    sizeDelta_ = v;
    SyncTree();
}

Vector2 UiRect::OffsetMin() const {
    // The pivot's share of the size lies below it: position 10, size 100 and pivot 0.5 give -40
    // here and 60 in OffsetMax.
    return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_);
}

Vector2 UiRect::OffsetMax() const {
    return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2{1 - pivot_.x, 1 - pivot_.y});
}

void UiRect::SetOffsets(Vector2 offsetMin, Vector2 offsetMax) {
    if (!Accept(*this, offsetMin, "offset") || !Accept(*this, offsetMax, "offset")) return;
    sizeDelta_ = offsetMax - offsetMin;
    // Inverse of OffsetMin: offsets -40 and 60 give size 100 and, with pivot 0.5, position 10.
    anchoredPosition_ = offsetMin + Vector2::Scale(sizeDelta_, pivot_);
    SyncTree();
}

void UiRect::FillParent(float inset) {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    SetOffsets({inset, inset}, {-inset, -inset});
}

Vector2 UiRect::ParentSize() const {
    const UiRect* p = ParentRect();
    return p ? p->Size() : Vector2{};
}

Vector2 UiRect::Size() const {
    // Anchors 0 and 1 in a parent 400 wide with a sizeDelta of -16 give 384; with equal anchors
    // the parent's share is zero.
    return Vector2::Scale(anchorMax_ - anchorMin_, ParentSize()) + sizeDelta_;
}

void UiRect::SetSize(Vector2 size) {
    if (!Accept(*this, size, "size")) return;
    SetSizeDelta(size - Vector2::Scale(anchorMax_ - anchorMin_, ParentSize()));
}

void UiRect::SetSize(UiAxis axis, float size) {
    Vector2 s = Size();
    (axis == UiAxis::Horizontal ? s.x : s.y) = size;
    SetSize(s);
}

Rect UiRect::LocalRect() const {
    const Vector2 s = Size();
    return Rect{-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

std::array<Vector3, 4> UiRect::WorldCorners() const {
    const Rect r = LocalRect();
    const Transform& t = GetTransform();
    return {t.TransformPoint({r.XMin(), r.YMin(), 0}), t.TransformPoint({r.XMin(), r.YMax(), 0}),
            t.TransformPoint({r.XMax(), r.YMax(), 0}), t.TransformPoint({r.XMax(), r.YMin(), 0})};
}

bool UiRect::ScreenCorners(std::array<Vector2, 4>& out) const {
    const Canvas* canvas = GetCanvas();
    if (!canvas) return false;
    const Matrix4 m = canvas->WorldToScreen();
    const auto corners = WorldCorners();
    for (size_t i = 0; i < 4; ++i) {
        Vector3 p = m.MultiplyPoint(corners[i]);
        out[i] = {p.x, p.y};
    }
    return true;
}

bool UiRect::ScreenPointToLocal(Vector2 screen, Vector2& local) const {
    const Canvas* canvas = GetCanvas();
    if (!canvas) return false;
    const Transform& t = GetTransform();
    // A rectangle scaled to nothing on the screen's plane covers no point (its inverse does not exist;
    // the matrix inverse would fall back to the identity and "find" points far away).
    const Matrix4 toWorld = t.LocalToWorld();
    const float planeDet = toWorld.At(0, 0) * toWorld.At(1, 1) - toWorld.At(0, 1) * toWorld.At(1, 0);
    // Written as a negated comparison so that a NaN determinant is refused too.
    if (!(std::fabs(planeDet) > 1e-12f)) return false;
    Vector3 world = canvas->ScreenToWorld().MultiplyPoint({screen.x, screen.y, 0});
    // A screen point carries no depth, so the pivot's world z stands in for it before the step to
    // local space.
    world.z = t.Position().z;
    const Vector3 l = t.InverseTransformPoint(world);
    local = {l.x, l.y};
    return std::isfinite(local.x) && std::isfinite(local.y);
}

bool UiRect::ContainsScreenPoint(Vector2 screen) const {
    Vector2 local;
    if (!ScreenPointToLocal(screen, local)) return false;
    return LocalRect().Contains(local);
}

Vector2 UiRect::ScreenDeltaToParent(Vector2 screenDelta) const {
    const Canvas* canvas = GetCanvas();
    const Transform* parent = GetTransform().Parent();
    if (!canvas || !parent) return screenDelta;
    const Matrix4 toWorld = canvas->ScreenToWorld();
    // A movement is a direction, not a point, so MultiplyVector is used and translation stays out
    // of it.
    const Vector3 w = toWorld.MultiplyVector({screenDelta.x, screenDelta.y, 0});
    const Vector3 l = parent->WorldToLocal().MultiplyVector(w);
    return {l.x, l.y};
}

UiRect* UiRect::ParentRect() const {
    const Transform* p = GetTransform().Parent();
    return p ? p->Owner().Find<UiRect>() : nullptr;
}

Canvas* UiRect::GetCanvas() const {
    return Owner().FindInParents<Canvas>();
}

int UiRect::ChildCount() const {
    return GetTransform().ChildCount();
}

void UiRect::SyncSelf() {
    const UiRect* p = ParentRect();
    if (!p) return;  // a root (or under a non-UI object): the transform is the owner's to place
    const Vector2 ps = p->Size();
    // The parent's lower-left corner in its own space, where its pivot is the origin: pivot 0.5
    // and width 400 put it at -200.
    const Vector2 pmin = {-p->pivot_.x * ps.x, -p->pivot_.y * ps.y};
    const Vector2 aMin = pmin + Vector2::Scale(anchorMin_, ps);
    const Vector2 aMax = pmin + Vector2::Scale(anchorMax_, ps);
    // In that parent, anchors 0.25 and 0.75 lie at -100 and 100, and a pivot of 0.5 puts the
    // reference point at 0.
    const Vector2 ref = aMin + Vector2::Scale(aMax - aMin, pivot_);
    const Vector2 pos = ref + anchoredPosition_;
    Transform& t = GetTransform();
    const Vector3 cur = t.LocalPosition();
    // The z value is kept, and the transform is written only on a real change, so re-applying an
    // unchanged layout writes nothing.
    if (cur.x != pos.x || cur.y != pos.y) t.SetLocalPosition({pos.x, pos.y, cur.z});
}

void UiRect::SyncTree() {
    // Own position first, then the children; a child without a UiRect ends the descent, so
    // rectangles beneath it are not reached from here.
    SyncSelf();
    for (Transform* child : GetTransform().Children())
        if (UiRect* r = child->Owner().Find<UiRect>()) r->SyncTree();
}

void UiRect::ApplyLayout() {
    SyncTree();
}

}  // namespace sb
