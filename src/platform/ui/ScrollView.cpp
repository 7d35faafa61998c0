/*
 * Moves a content rectangle inside a viewport by dragging, inertia and an elastic pull back to the
 * edges. The drag handlers place the content from the finger's total movement, while Step, run
 * from LateUpdate, measures the drag's speed and, once the drag has ended, uses it to glide or
 * spring back. CalculateOffset supplies the correction that both paths use at the edges, and
 * SetContentAnchoredPosition makes the final write, leaving locked axes alone.
 */
#include "platform/ui/ScrollView.h"

#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/UiRect.h"

namespace sb {

// One step of a damped spring towards target. The caller keeps velocity between calls, since each
// step continues from it. From 100 to 0 at rest, with smoothTime 0.1 and dt 0.05: omega is 20, x
// is 1, decay about 0.368, and the result about 73.7 with velocity about -737.
float SmoothApproach(float current, float target, float& velocity, float smoothTime, float dt) {
    if (dt <= 0) return current;
    smoothTime = std::max(1e-4f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);  // ~exp(-x)
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // Never pass the target.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}

UiRect* ScrollView::Viewport() const {
    if (UiRect* v = viewport_.Get()) return v;
    return Owner().Find<UiRect>();
}

void ScrollView::SetElasticity(float seconds) {
    // The lower bound keeps the spring's time above zero.
    if (std::isfinite(seconds)) elasticity_ = std::max(seconds, 1e-3f);
}

void ScrollView::SetDecelerationRate(float rate) {
    if (!std::isnan(rate)) deceleration_ = Clamp01(rate);
}

void ScrollView::SetVelocity(Vector2 v) {
    if (std::isfinite(v.x) && std::isfinite(v.y)) velocity_ = v;
}

// Gives both boxes in the viewport's local space. Taking the extremes of the transformed corners
// also covers scaled or rotated content. On false the outputs are not filled in.
bool ScrollView::ViewAndContent(Bounds& view, Bounds& content) const {
    const UiRect* vp = Viewport();
    const UiRect* c = content_.Get();
    if (!vp || !c) return false;
    const Rect vr = vp->LocalRect();
    view = {{vr.XMin(), vr.YMin()}, {vr.XMax(), vr.YMax()}};
    const Transform& vt = vp->GetTransform();
    const auto corners = c->WorldCorners();
    Vector2 mn{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vector2 mx{-mn.x, -mn.y};
    for (const Vector3& w : corners) {
        const Vector3 l = vt.InverseTransformPoint(w);
        mn = {std::min(mn.x, l.x), std::min(mn.y, l.y)};
        mx = {std::max(mx.x, l.x), std::max(mx.y, l.y)};
    }
    // Content smaller than the view counts as view-sized, grown around its pivot, so it rests where
    // its pivot puts it instead of bouncing between two edges.
    const Vector2 pivot = c->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        float& lo = axis == 0 ? mn.x : mn.y;
        float& hi = axis == 0 ? mx.x : mx.y;
        const float viewSize = axis == 0 ? vr.width : vr.height;
        // A view 300 high with content 100 high leaves 200. With pivot y 1 all of it goes below,
        // so the content rests against the top; with 0.5 each side gets 100.
        const float excess = viewSize - (hi - lo);
        if (excess > 0) {
            const float p = axis == 0 ? pivot.x : pivot.y;
            lo -= excess * p;
            hi += excess * (1 - p);
        }
    }
    content = {mn, mx};
    return true;
}

// Returns the correction needed after moving the content by delta so that it covers the view
// again, or zero if it does. For a view from 0 to 100 and content from -150 to 50, the far edge
// falls short by 50 and the offset is 50. ViewAndContent makes the content at least view-sized, so
// at most one edge per axis can fall short.
Vector2 ScrollView::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movement_ == ScrollMovement::Unrestricted) return offset;
    Bounds view, content;
    if (!ViewAndContent(view, content)) return offset;
    if (horizontal_) {
        const float lo = content.min.x + delta.x, hi = content.max.x + delta.x;
        if (lo > view.min.x)
            offset.x = view.min.x - lo;
        else if (hi < view.max.x)
            offset.x = view.max.x - hi;
    }
    if (vertical_) {
        const float lo = content.min.y + delta.y, hi = content.max.y + delta.y;
        if (lo > view.min.y)
            offset.y = view.min.y - lo;
        else if (hi < view.max.y)
            offset.y = view.max.y - hi;
    }
    return offset;
}

float ScrollView::RubberDelta(float overStretch, float viewSize) {
    // Resistance grows with the stretch: the content can never be pulled a whole view size away.
    if (viewSize <= 0) return 0;
    // A stretch of 100 in a view of 200 gives k = 0.275 and a visible stretch of about 43.
    const float k = std::fabs(overStretch) * 0.55f / viewSize;
    return (1.0f - 1.0f / (k + 1.0f)) * viewSize * (overStretch < 0 ? -1.0f : 1.0f);
}

void ScrollView::OnBeginDrag(const PointerEvent& e) {
    UiRect* c = content_.Get();
    if (!c || !IsActiveAndEnabled()) return;
    dragging_ = true;
    pressScreen_ = e.pressPosition;  // the content follows the finger from where it went down
    contentStart_ = c->AnchoredPosition();
    // Starts the speed measurement here, so movement from before the drag does not count towards
    // the velocity.
    prevPosition_ = contentStart_;
}

void ScrollView::OnDrag(const PointerEvent& e) {
    UiRect* c = content_.Get();
    if (!dragging_ || !c || !IsActiveAndEnabled()) return;
    // Computed from the start of the press rather than added up per event, so corrections at the
    // edges do not build up and the content meets the finger again on the way back.
    Vector2 position = contentStart_ + c->ScreenDeltaToParent(e.position - pressScreen_);
    const Vector2 offset = CalculateOffset(position - c->AnchoredPosition());
    // This puts the content exactly at the edge, where Clamped leaves it. Elastic then gives part
    // of the stretch back: 100 too far in a view of 200 has offset -100, and subtracting
    // RubberDelta's -43 leaves the content about 43 past the edge.
    position += offset;
    if (movement_ == ScrollMovement::Elastic) {
        Bounds view, content;
        if (ViewAndContent(view, content)) {
            if (offset.x != 0) position.x -= RubberDelta(offset.x, view.max.x - view.min.x);
            if (offset.y != 0) position.y -= RubberDelta(offset.y, view.max.y - view.min.y);
        }
    }
    SetContentAnchoredPosition(position);
}

// velocity_ is kept, so the next Step can carry the movement on.
void ScrollView::OnEndDrag(const PointerEvent&) {
    dragging_ = false;
}

void ScrollView::SetContentAnchoredPosition(Vector2 position) {
    UiRect* c = content_.Get();
    if (!c) return;
    const Vector2 cur = c->AnchoredPosition();
    if (!horizontal_) position.x = cur.x;
    if (!vertical_) position.y = cur.y;
    if (position != cur) c->SetAnchoredPosition(position);
}

void ScrollView::Step(float dt) {
    UiRect* c = content_.Get();
    if (!c || dt <= 0) return;
    const Vector2 offset = CalculateOffset({});
    if (!dragging_ && (offset != Vector2{} || velocity_ != Vector2{})) {
        Vector2 position = c->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& p = axis == 0 ? position.x : position.y;
            float& v = axis == 0 ? velocity_.x : velocity_.y;
            const float o = axis == 0 ? offset.x : offset.y;
            // Past an edge the spring replaces inertia on that axis, and takes over the current
            // velocity, so a fling slows down smoothly beyond the edge.
            if (movement_ == ScrollMovement::Elastic && o != 0) {
                const float target = p + o;
                p = SmoothApproach(p, target, v, elasticity_, dt);
                if (std::fabs(v) < 1) {
                    v = 0;
                    if (std::fabs(target - p) < 1) p = target;  // the spring's last unit: rest at the edge
                }
            } else if (inertia_) {
                // The rate is the share of speed left after one second, whatever the frame rate:
                // at 0.25, half a second halves the speed, in one step or in several.
                v *= std::pow(deceleration_, dt);
                if (std::fabs(v) < 1) v = 0;
                p += v * dt;
            } else {
                v = 0;
            }
        }
        // Inertia may have carried the content past an edge in this step; this brings it back
        // before it is written.
        if (movement_ == ScrollMovement::Clamped)
            position += CalculateOffset(position - c->AnchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia_) {
        // The release velocity follows the recent drag speed, smoothed over about a tenth of a second.
        const Vector2 now = c->AnchoredPosition();
        const Vector2 v = (now - prevPosition_) / dt;
        // At dt 0.02 the weight is 0.2, so a steady drag of 500 units per second gives 100, then
        // 180, and so on. Holding the finger still lets the value fade, so a pause before release
        // does not fling the content.
        velocity_ = Vector2::Lerp(velocity_, v, std::min(1.0f, dt * 10.0f));
    }
    // Updated on each step that gets this far, so the speed covers the movement since the previous
    // one.
    prevPosition_ = c->AnchoredPosition();
}

void ScrollView::LateUpdate() {
    // Unscaled time keeps scrolling independent of the game's time scale.
    Step(Time().unscaledDeltaTime);
}

// Ends a drag in progress, so OnDrag is ignored until a new drag begins, and enabling the view
// again does not resume an old glide.
void ScrollView::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

}  // namespace sb
