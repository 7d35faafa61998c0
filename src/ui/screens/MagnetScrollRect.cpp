/*
 * Turns free scrolling into a choice of index. Init fills the table of positions, and drags,
 * inertia and wheel notches all end in SnapTo, which runs a single tween on the content.
 * _lastIndex remembers the last choice, so OnDragIndex is raised only on a change, at the start of
 * the snap and not at its end.
 */
#include "ui/screens/MagnetScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/tween/TweenEngine.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiTweens.h"

namespace sb {

// Uses the offset as it is now: a later SetMagnetOffset takes effect only at the next Init. Three
// positions at -233 give 0, -233 and -466; a count of zero or less leaves the table empty.
void MagnetScrollRect::Init(int countPositions) {
    _magnetPositionsX.clear();
    _magnetPositionsX.reserve(size_t(std::max(countPositions, 0)));
    for (int i = 0; i < countPositions; ++i)
        _magnetPositionsX.push_back(_magnetOffset * float(i));
}

void MagnetScrollRect::MoveToPosition(int index) {
    // Stored before moving, so a later settle on this same position finds no change and raises
    // nothing.
    _lastIndex = index;
    if (index < 0 || size_t(index) >= _magnetPositionsX.size()) return;
    SnapTo(_magnetPositionsX[size_t(index)], kMoveDuration);
}

void MagnetScrollRect::Scroll(int notches) {
    if (_magnetPositionsX.empty() || notches == 0 || _isDragging) return;
    const int last = int(_magnetPositionsX.size()) - 1;
    // Clamped at the ends: with 5 positions, index 3 and 4 notches give 4, and one more notch
    // there raises no event.
    const int index = std::clamp(_lastIndex + notches, 0, last);
    StopMovement();
    SnapTo(_magnetPositionsX[size_t(index)], kSettleDuration);
    if (index != _lastIndex) {
        _lastIndex = index;
        OnDragIndex.Raise(index);
    }
}

void MagnetScrollRect::OnBeginDrag(const PointerEvent& e) {
    ScrollView::OnBeginDrag(e);
    _isDragging = true;
    if (UiRect* content = Content()) TweenEngine::Install(GetWorld()).KillTweensOf(*content, false);
}

void MagnetScrollRect::OnEndDrag(const PointerEvent& e) {
    ScrollView::OnEndDrag(e);
    _isDragging = false;
    // Content let go at rest inside its bounds is not moved by the view again, so it would never be
    // placed: settle it now.
    if (Velocity().Length() < kSettleSpeed && CalculateOffset({}) == Vector2{}) Settle();
}

// The view's own movement passes through here, so this is where inertia that has dropped below the
// settle speed is caught. While a finger is down the content must follow it, hence no settling.
void MagnetScrollRect::SetContentAnchoredPosition(Vector2 position) {
    ScrollView::SetContentAnchoredPosition(position);
    if (!_isDragging && Velocity().Length() < kSettleSpeed) Settle();
}

void MagnetScrollRect::Settle() {
    UiRect* content = Content();
    if (!content) return;
    // Leftover inertia would work against the snap tween.
    StopMovement();
    float x = 0;
    const int index = FindClosestValue(_magnetPositionsX, content->AnchoredPosition().x, x);
    SnapTo(x, kSettleDuration);
    if (index != _lastIndex) {
        _lastIndex = index;
        OnDragIndex.Raise(index);
    }
}

void MagnetScrollRect::SnapTo(float x, float duration) {
    UiRect* content = Content();
    if (!content) return;
    // A settle asked again for the same place (the view steps every frame while it springs back)
    // lets the running snap finish instead of restarting it.
    if (snap_.IsActive() && snapTarget_ == x && duration == kSettleDuration) return;
    // The timed MoveToPosition gets here even for an unchanged target, because its duration
    // differs from a settle's.
    TweenEngine::Install(GetWorld()).KillTweensOf(*content, false);
    snapTarget_ = x;
    snap_ = tweens::AnchoredXTo(*content, x, duration);
}

int MagnetScrollRect::FindClosestValue(const std::vector<float>& list, float target, float& value) {
    value = 0;
    if (list.empty()) return 0;
    // The two end tests rely on descending positions, the first being the largest; an ascending
    // list would be sent to the wrong end. For 0, -233, -466 a target of 50 gives index 0, -500
    // gives 2, and -120 gives 1, being 113 away from -233 and 120 from 0.
    if (target > list.front()) {
        value = list.front();
        return 0;
    }
    if (target < list.back()) {
        value = list.back();
        return int(list.size()) - 1;
    }
    int best = 0;
    float bestDistance = std::fabs(list[0] - target);
    for (size_t i = 1; i < list.size(); ++i) {
        const float d = std::fabs(list[i] - target);
        if (d < bestDistance) {
            bestDistance = d;
            best = int(i);
        }
    }
    value = list[size_t(best)];
    return best;
}

}  // namespace sb
