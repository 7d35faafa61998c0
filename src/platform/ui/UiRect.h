// The anchored rectangle of a UI object: where it sits inside its parent's rectangle (anchors, pivot,
// anchored position, size) and the conversions to world corners and screen pixels. The rectangle drives
// its object's local x and y whenever a value changes (and a canvas re-applies the whole tree each
// frame), so transform reads are always current. A rectangle whose parent has none (a canvas root)
// leaves its transform alone.
//
// Layout rule, per axis: the parent rectangle spans [-parentPivot * parentSize, (1 - parentPivot) *
// parentSize]; the anchors pick two points of it (0 = its min edge, 1 = its max edge); the size is
// (anchorMax - anchorMin) * parentSize + sizeDelta; the pivot sits at lerp(anchor points, pivot) +
// anchoredPosition.
#pragma once
#include <array>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sb {

class Canvas;
class GameObject;

enum class UiAxis { Horizontal, Vertical };

class UiRect final : public Component {
public:
    // The object's rectangle, added when it has none.
    static UiRect& Of(GameObject& object);

    Vector2 AnchorMin() const { return anchorMin_; }
    Vector2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 Pivot() const { return pivot_; }
    void SetPivot(Vector2 v);
    // Offset of the pivot from the anchors' reference point, in the parent's units.
    Vector2 AnchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vector2 v);
    void SetAnchoredX(float x) { SetAnchoredPosition({x, anchoredPosition_.y}); }
    void SetAnchoredY(float y) { SetAnchoredPosition({anchoredPosition_.x, y}); }
    // Size minus the anchors' share of the parent's size (the size itself when both anchors coincide).
    Vector2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v);
    // Offsets of the lower-left and upper-right corners from their anchors (stretching layouts).
    Vector2 OffsetMin() const;
    Vector2 OffsetMax() const;
    void SetOffsets(Vector2 offsetMin, Vector2 offsetMax);
    // Anchors at the parent's corners and every edge `inset` units inside it.
    void FillParent(float inset = 0);

    // The actual size, in this rectangle's units.
    Vector2 Size() const;
    // Sets the size, keeping the anchors (changes sizeDelta).
    void SetSize(Vector2 size);
    void SetSize(UiAxis axis, float size);
    // The rectangle in its own local space (the pivot at the origin).
    Rect LocalRect() const;

    // Corners in world space: lower-left, upper-left, upper-right, lower-right.
    std::array<Vector3, 4> WorldCorners() const;
    // Corners in screen pixels (through the canvas); false when not under a canvas.
    bool ScreenCorners(std::array<Vector2, 4>& out) const;
    // A screen pixel as a point of this rectangle's local space; false when not under a canvas.
    bool ScreenPointToLocal(Vector2 screen, Vector2& local) const;
    bool ContainsScreenPoint(Vector2 screen) const;
    // Converts a movement of `screenDelta` pixels into this rectangle's parent's units.
    Vector2 ScreenDeltaToParent(Vector2 screenDelta) const;

    UiRect* ParentRect() const;
    // The nearest canvas on this object or above it.
    Canvas* GetCanvas() const;
    int ChildCount() const;

    // Re-applies this rectangle and everything below it (canvases call it every frame; reparenting
    // needs it).
    void ApplyLayout();

    std::string_view TypeName() const override { return "UiRect"; }

private:
    void SyncSelf();
    void SyncTree();
    Vector2 ParentSize() const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100, 100};
};

}  // namespace sb
