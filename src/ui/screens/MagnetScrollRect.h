// A scroll view whose content snaps to evenly spaced positions along X (0, offset, 2 x offset, ...;
// the offset is negative, so positions descend) and reports the index it settled on. A drag stops any
// running snap where it is; once the view lets go and its speed falls below 200 units per second, the
// content settles on the closest position over 0.2 s and OnDragIndex is raised when that index differs
// from the last one. MoveToPosition moves there over 0.3 s without raising anything. A mouse wheel
// notch (Scroll) steps one position and reports it like a settle.
#pragma once
#include <vector>

#include "platform/core/Event.h"
#include "platform/tween/Tween.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiRect.h"  // ScrollView.h uses it inline

namespace sb {

class MagnetScrollRect final : public ScrollView {
public:
    static constexpr float kSettleSpeed = 200.0f;
    static constexpr float kSettleDuration = 0.2f;
    static constexpr float kMoveDuration = 0.3f;

    Event<int> OnDragIndex;

    float MagnetOffset() const { return _magnetOffset; }
    void SetMagnetOffset(float offset) { _magnetOffset = offset; }
    const std::vector<float>& MagnetPositions() const { return _magnetPositionsX; }
    int LastIndex() const { return _lastIndex; }
    bool IsMagnetDragging() const { return _isDragging; }

    // `countPositions` positions: i x offset.
    void Init(int countPositions);
    void MoveToPosition(int index);
    // One position per notch (positive: toward higher indices), reported through OnDragIndex.
    void Scroll(int notches);

    void OnBeginDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;

    // The index of the position closest to `target` (ties to the lower index; above the first
    // position the first, below the last the last; 0 for no positions), and that position in `value`.
    static int FindClosestValue(const std::vector<float>& list, float target, float& value);

    std::string_view TypeName() const override { return "MagnetScrollRect"; }

protected:
    void SetContentAnchoredPosition(Vector2 position) override;

private:
    void Settle();
    void SnapTo(float x, float duration);

    float _magnetOffset = -233.0f;
    std::vector<float> _magnetPositionsX;
    bool _isDragging = false;
    int _lastIndex = 0;
    TweenHandle snap_;
    float snapTarget_ = 0;
};

}  // namespace sb
