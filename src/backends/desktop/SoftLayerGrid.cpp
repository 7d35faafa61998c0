/*
 * Turns the billboards of one frame into a coarse mesh of premultiplied vertex colours. Begin
 * sizes and clears the corners, each Add samples its picture at the corners it covers and blends
 * the result into them, and Finish turns the corners that show into vertices and indices. The
 * calls must come in that order, with the billboards in drawing order, because a transparent layer
 * dims what the corner already holds. Colours may pass 1 while they build up and are clamped only
 * when vertices are written.
 */
#include "backends/desktop/SoftLayerGrid.h"

#include <algorithm>
#include <cmath>

namespace sb {
namespace {

// The texel at (x, y) of a wrapped or clamped picture, channel by channel in 0..1, bilinear between the
// four texels around a point given in texels (texel centres at .5).
void Sample(const SoftLayerGrid::Picture& p, float tx, float ty, float out[4]) {
    // Shifting by half a texel puts the centres on whole numbers. With tx = 0.25 the shifted point
    // is -0.25, so the left texel is -1 and the right one, 0, weighs 0.75.
    const float fx0 = std::floor(tx - 0.5f), fy0 = std::floor(ty - 0.5f);
    const float fx = tx - 0.5f - fx0, fy = ty - 0.5f - fy0;
    // C++ keeps the sign in %, so the size is added before the second %: in a picture 4 wide, -1
    // becomes 3 when repeating and 0 when clamped.
    auto wrap = [&p](int i, int size) {
        return p.repeat ? (i % size + size) % size : std::clamp(i, 0, size - 1);
    };
    const int x0 = wrap(int(fx0), p.width), x1 = wrap(int(fx0) + 1, p.width);
    const int y0 = wrap(int(fy0), p.height), y1 = wrap(int(fy0) + 1, p.height);
    const uint8_t* row0 = p.rgba.data() + size_t(y0) * size_t(p.width) * 4;
    const uint8_t* row1 = p.rgba.data() + size_t(y1) * size_t(p.width) * 4;
    const float w00 = (1 - fx) * (1 - fy), w10 = fx * (1 - fy), w01 = (1 - fx) * fy, w11 = fx * fy;
    for (int c = 0; c < 4; ++c)
        out[c] = (w00 * float(row0[x0 * 4 + c]) + w10 * float(row0[x1 * 4 + c]) +
                  w01 * float(row1[x0 * 4 + c]) + w11 * float(row1[x1 * 4 + c])) *
                 (1.0f / 255.0f);
}

}  // namespace

void SoftLayerGrid::Begin(int width, int height, int cell) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    cell_ = std::max(cell, 1);
    // Rounded up so a partial cell covers the rest: 100 pixels in cells of 16 give 7 cells and 8
    // corners, the last pulled back from 112 to 100 by CornerX.
    cols_ = (width_ + cell_ - 1) / cell_;
    rows_ = (height_ + cell_ - 1) / cell_;
    // Depths end at 1, so 2 means that nothing has been laid yet.
    nearest_ = 2;
    corners_.assign(size_t(cols_ + 1) * size_t(rows_ + 1), Corner{});
    vertices_.clear();
    indices_.clear();
}

float SoftLayerGrid::CornerX(int i) const {
    return float(std::min(i * cell_, width_));
}

float SoftLayerGrid::CornerY(int j) const {
    return float(std::min(j * cell_, height_));
}

void SoftLayerGrid::Add(const Billboard& b, const Picture& picture, Blend blend) {
    // The negated comparisons also turn away NaN edges, and the spans divided by below stay above
    // zero.
    if (cols_ == 0 || rows_ == 0 || !picture.Usable() || !(b.maxX > b.minX) || !(b.maxY > b.minY)) return;
    nearest_ = std::min(nearest_, b.depth);
    const float spanX = b.maxX - b.minX, spanY = b.maxY - b.minY;
    // The corners inside the rectangle: a corner's x is i * cell, the last one the viewport's edge.
    const int i0 = std::max(0, int(std::ceil(b.minX / float(cell_))));
    const int j0 = std::max(0, int(std::ceil(b.minY / float(cell_))));
    for (int j = j0; j <= rows_ && CornerY(j) <= b.maxY; ++j) {
        const float ty = (CornerY(j) - b.minY) / spanY * float(picture.height);
        for (int i = i0; i <= cols_ && CornerX(i) <= b.maxX; ++i) {
            float t[4];
            Sample(picture, (CornerX(i) - b.minX) / spanX * float(picture.width), ty, t);
            const float alpha = t[3] * b.scale.a;
            const float r = t[0] * b.scale.r + b.offset.r, g = t[1] * b.scale.g + b.offset.g,
                        bl = t[2] * b.scale.b + b.offset.b;
            // A texel with no alpha leaves the corner's depth alone too, so a picture's empty
            // border does not pull the mesh nearer.
            if (!(alpha > 0)) continue;
            Corner& c = At(i, j);
            // Additive light leaves the cover as it was, so it brightens what lies under the mesh
            // without hiding it.
            if (blend == Blend::Additive) {
                c.r += r * alpha;
                c.g += g * alpha;
                c.b += bl * alpha;
            } else {
                // Cover builds up without passing 1: alpha 0.5 over a cover of 0.5 gives 0.75.
                const float keep = 1 - alpha;
                c.r = r * alpha + c.r * keep;
                c.g = g * alpha + c.g * keep;
                c.b = bl * alpha + c.b * keep;
                c.a = alpha + c.a * keep;
            }
            c.depth = std::min(c.depth, b.depth);
        }
    }
}

void SoftLayerGrid::Finish(float minShown) {
    vertices_.clear();
    indices_.clear();
    if (cols_ == 0 || rows_ == 0 || nearest_ > 1) return;
    vertexOf_.assign(corners_.size(), -1);
    auto shown = [&](int i, int j) {
        const Corner& c = At(i, j);
        return std::max({c.a, c.r, c.g, c.b}) >= minShown;
    };
    // Makes a corner's vertex on first use and returns the same index afterwards, so neighbouring
    // cells share it.
    auto vertex = [&](int i, int j) {
        int32_t& index = vertexOf_[size_t(j) * size_t(cols_ + 1) + size_t(i)];
        if (index < 0) {
            index = int32_t(vertices_.size() / kFloatsPerVertex);
            const Corner& c = At(i, j);
            // A corner no layer reached fades the cell out at the nearest layer's depth.
            const float depth = c.depth <= 1 ? c.depth : nearest_;
            vertices_.insert(
                vertices_.end(),
                {CornerX(i) / float(width_) * 2 - 1, CornerY(j) / float(height_) * 2 - 1, depth,
                 std::min(c.r, 1.0f), std::min(c.g, 1.0f), std::min(c.b, 1.0f), std::min(c.a, 1.0f)});
        }
        return uint32_t(index);
    };
    for (int j = 0; j < rows_; ++j)
        for (int i = 0; i < cols_; ++i) {
            // One corner that shows is enough to keep the cell, and its fainter corners then carry
            // the fade to the edge.
            if (!shown(i, j) && !shown(i + 1, j) && !shown(i, j + 1) && !shown(i + 1, j + 1)) continue;
            const uint32_t a = vertex(i, j), b = vertex(i + 1, j), c = vertex(i + 1, j + 1),
                           d = vertex(i, j + 1);
            indices_.insert(indices_.end(), {a, b, c, a, c, d});
        }
}

}  // namespace sb
