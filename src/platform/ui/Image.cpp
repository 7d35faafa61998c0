/*
 * Turns a sprite, a colour and a fill setting into quads or triangles for the canvas. Draw settles
 * the rectangle first, then takes one of three paths: a radial fill goes to DrawRadial, a sliced
 * sprite with borders becomes up to nine cells, and anything else is a single quad. Linear fills
 * work by clipping, so the sliced and plain paths both send their quads through AddClipped.
 */
#include "platform/ui/Image.h"

#include <cmath>

#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace sb {

namespace {

// Adds the part of (local, uv) that lies inside `clip`, with texture coordinates cut to match.
void AddClipped(UiMeshWriter& out, Rect local, Rect uv, Rect clip, Color c, uint32_t tex) {
    const float x0 = std::max(local.XMin(), clip.XMin()), x1 = std::min(local.XMax(), clip.XMax());
    const float y0 = std::max(local.YMin(), clip.YMin()), y1 = std::min(local.YMax(), clip.YMax());
    if (x1 <= x0 || y1 <= y0) return;
    // Texture coordinates follow the position inside the uncut rectangle, so clipping hides part
    // of the picture instead of squeezing it. A zero size would divide by zero and falls back to
    // the rectangle's start.
    auto u = [&](float x) { return local.width != 0 ? uv.x + (x - local.x) / local.width * uv.width : uv.x; };
    auto v = [&](float y) {
        return local.height != 0 ? uv.y + (y - local.y) / local.height * uv.height : uv.y;
    };
    out.AddRect(Rect{x0, y0, x1 - x0, y1 - y0}, Rect{u(x0), v(y0), u(x1) - u(x0), v(y1) - v(y0)}, c, tex);
}

// A point of the square [-1, 1]^2 on its boundary, in the direction of `degrees`.
Vector2 SquareBoundary(float degrees) {
    const float a = degrees * kDegToRad;
    const float dx = std::cos(a), dy = std::sin(a);
    // Dividing by the larger component pushes the unit vector out to the square: 30 degrees,
    // (0.866, 0.5), becomes (1, 0.577).
    const float m = std::max(std::fabs(dx), std::fabs(dy));
    return {dx / m, dy / m};
}

}  // namespace

void Image::SetNativeSize() {
    if (!sprite_) return;
    if (UiRect* r = GetRect()) r->SetSize(sprite_->NativeSize());
}

void Image::SetFillAmount(float amount) {
    // NaN is dropped before clamping and the previous amount stays.
    if (std::isnan(amount)) return;
    fillAmount_ = Clamp01(amount);
}

void Image::Draw(UiMeshWriter& out, const UiDrawContext& ctx) {
    const UiRect* rect = GetRect();
    if (!rect) return;
    Rect r = rect->LocalRect();
    const Color c = EffectiveColor(ctx.alpha);
    const uint32_t tex = ctx.ui.Textures().IdOf(sprite_ ? sprite_->Texture() : nullptr);
    const Rect uv = sprite_ ? sprite_->UvRect() : Rect{0, 0, 1, 1};
    if (fillMethod_ != FillMethod::None && fillAmount_ <= 0) return;

    if (preserveAspect_ && sprite_ && mode_ == ImageMode::Simple) {
        const Vector2 n = sprite_->NativeSize();
        if (n.x > 0 && n.y > 0 && r.width > 0 && r.height > 0) {
            // The smaller ratio makes the whole sprite fit: a 50x50 sprite in a 200x100 rectangle
            // gets scale 2, becomes 100x100 and moves right by 50 to sit in the middle.
            const float s = std::min(r.width / n.x, r.height / n.y);
            const Vector2 size = n * s;
            r = Rect{r.x + (r.width - size.x) * 0.5f, r.y + (r.height - size.y) * 0.5f, size.x, size.y};
        }
    }

    // Radial fill is tested before the slicing branch, so a sliced image with a radial fill is
    // drawn as one stretched picture.
    if (fillMethod_ == FillMethod::Radial) {
        DrawRadial(out, r, uv, c, tex);
        return;
    }

    // The clipping rectangle of a linear fill (the whole rectangle otherwise).
    Rect clip = r;
    if (fillMethod_ == FillMethod::Horizontal) {
        clip.width = r.width * fillAmount_;
        // Origin 1 fills from the far edge. For a rectangle from 0 to 200 and amount 0.25, the
        // clip covers 0 to 50 by default and 150 to 200 with origin 1.
        if (fillOrigin_ == 1) clip.x = r.XMax() - clip.width;
    } else if (fillMethod_ == FillMethod::Vertical) {
        clip.height = r.height * fillAmount_;
        if (fillOrigin_ == 1) clip.y = r.YMax() - clip.height;
    }

    if (mode_ == ImageMode::Sliced && sprite_ && !sprite_->Border().IsZero()) {
        SpriteBorder b = sprite_->BorderUnits();
        // Borders shrink together when the rectangle is smaller than both of them.
        if (b.left + b.right > r.width && b.left + b.right > 0) {
            // Borders of 30 and 10 in a width of 20 get factor 0.5 and become 15 and 5, so they
            // meet and the middle column has no width.
            const float f = std::max(r.width, 0.0f) / (b.left + b.right);
            b.left *= f;
            b.right *= f;
        }
        if (b.bottom + b.top > r.height && b.bottom + b.top > 0) {
            const float f = std::max(r.height, 0.0f) / (b.bottom + b.top);
            b.bottom *= f;
            b.top *= f;
        }
        // Positions use the borders in local units, texture coordinates the borders in texture
        // pixels; equal indices in xs and us, or ys and vs, mark the same cut.
        const SpriteBorder pb = sprite_->Border();
        const Rect px = sprite_->PixelRect();
        const float tw = float(sprite_->Texture() ? sprite_->Texture()->Width() : 1);
        const float th = float(sprite_->Texture() ? sprite_->Texture()->Height() : 1);
        const float xs[4] = {r.XMin(), r.XMin() + b.left, r.XMax() - b.right, r.XMax()};
        const float ys[4] = {r.YMin(), r.YMin() + b.bottom, r.YMax() - b.top, r.YMax()};
        const float us[4] = {px.XMin() / tw, (px.XMin() + pb.left) / tw, (px.XMax() - pb.right) / tw,
                             px.XMax() / tw};
        const float vs[4] = {px.YMin() / th, (px.YMin() + pb.bottom) / th, (px.YMax() - pb.top) / th,
                             px.YMax() / th};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                const Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
                if (cell.width <= 0 || cell.height <= 0) continue;
                const Rect cuv{us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]};
                // The clip spans the whole image, not the cell, so a partial fill cuts across the
                // cells while the corners keep their size.
                AddClipped(out, cell, cuv, clip, c, tex);
            }
        return;
    }
    AddClipped(out, r, uv, clip, c, tex);
}

void Image::DrawRadial(UiMeshWriter& out, Rect r, Rect uv, Color c, uint32_t tex) const {
    static constexpr float kOriginAngle[4] = {90, 0, 270, 180};
    // The double remainder brings any origin into 0 to 3, negative ones too: 5 becomes 1 and -1
    // becomes 3. The angles run counter-clockwise from the right, so origins 0 to 3 start at the
    // top, right, bottom and left.
    const float start = kOriginAngle[((fillOrigin_ % 4) + 4) % 4];
    const float sweep = fillAmount_ * 360.0f;
    const float dir = fillClockwise_ ? -1.0f : 1.0f;
    const float end = start + dir * sweep;
    const Vector2 center = r.Center();
    const Vector2 half{r.width * 0.5f, r.height * 0.5f};
    const Vector2 uvCenter = uv.Center();
    const Vector2 uvHalf{uv.width * 0.5f, uv.height * 0.5f};
    // pos and tc map the same point of the [-1, 1] square into the rectangle and into the texture,
    // which keeps the picture fixed while the sweep uncovers it.
    auto pos = [&](Vector2 q) { return Vector2{center.x + q.x * half.x, center.y + q.y * half.y}; };
    auto tc = [&](Vector2 q) { return Vector2{uvCenter.x + q.x * uvHalf.x, uvCenter.y + q.y * uvHalf.y}; };

    Vector2 prev = SquareBoundary(start);
    float cur = start;
    auto emit = [&](Vector2 q) {
        // Each triangle joins the centre, the previous boundary point and the new one, so the
        // points must come in sweep order.
        const Vector2 p[3] = {center, pos(prev), pos(q)};
        const Vector2 t[3] = {uvCenter, tc(prev), tc(q)};
        out.AddTriangle(p, t, c, tex);
        prev = q;
    };
    // Walk the square's corners (at 45 + 90k degrees) that lie strictly inside the sweep.
    for (int guard = 0; guard < 5; ++guard) {
        float corner;
        // Half a clockwise fill from the top runs from 90 to -90: corners 45 and -45 are emitted,
        // -135 lies past the end and stops the loop. The small offset keeps a corner just emitted
        // from being found again. A full turn passes four corners, so the fifth round ends it.
        if (dir < 0) {
            corner = 45.0f + 90.0f * std::floor((cur - 45.0f - 1e-4f) / 90.0f);
            if (corner <= end + 1e-4f) break;
        } else {
            corner = 45.0f + 90.0f * (std::floor((cur - 45.0f + 1e-4f) / 90.0f) + 1.0f);
            if (corner >= end - 1e-4f) break;
        }
        emit(SquareBoundary(corner));
        cur = corner;
    }
    // The last triangle reaches the exact end angle; a sweep that passes no corner consists of
    // this one alone.
    emit(SquareBoundary(end));
}

}  // namespace sb
