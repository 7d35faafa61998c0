/*
 * Shapes come in as local points and leave as pixel vertices with indices that are absolute within
 * the list. Each one has its colour converted first and is dropped if the alpha byte is 0; then it
 * is written directly or, with a clip set, passed to AddClipped. Both routes call Begin before
 * adding indices, because Begin records where a new command starts and how many indices will
 * follow.
 */
#include "platform/ui/UiDrawList.h"

namespace sb {

namespace {
uint8_t Byte(float v) {
    if (!(v > 0)) return 0;  // NaN too
    if (v >= 1) return 255;
    // Adding 0.5 rounds to the nearest byte: 0.5 becomes 128. The tests above keep the cast within
    // range.
    return static_cast<uint8_t>(v * 255.0f + 0.5f);
}
}  // namespace

void UiMeshWriter::ToBytes(Color c, uint8_t& r, uint8_t& g, uint8_t& b, uint8_t& a) {
    r = Byte(c.r);
    g = Byte(c.g);
    b = Byte(c.b);
    a = Byte(c.a);
}

void UiMeshWriter::Begin(uint32_t texture, uint32_t indexCount) {
    // Only the last command is compared, which preserves drawing order. Two quads with texture 7
    // and then a triangle with texture 2 give the commands {7, 0, 12} and {2, 12, 3}; going back
    // to 7 would open a third.
    if (list_.commands.empty() || list_.commands.back().texture != texture) {
        list_.commands.push_back({texture, static_cast<uint32_t>(list_.indices.size()), 0});
    }
    list_.commands.back().indexCount += indexCount;
}

void UiMeshWriter::AddQuad(const Vector2 (&pos)[4], const Vector2 (&uv)[4], Color color, uint32_t texture) {
    uint8_t r, g, b, a;
    ToBytes(color, r, g, b, a);
    // The test is on the rounded byte, so a tiny alpha such as 0.001 is dropped too.
    if (a == 0) return;  // invisible: nothing to draw
    if (clipping_) {
        const UiVertex v[4] = {Make(pos[0], uv[0], r, g, b, a), Make(pos[1], uv[1], r, g, b, a),
                               Make(pos[2], uv[2], r, g, b, a), Make(pos[3], uv[3], r, g, b, a)};
        AddClipped(v, 4, texture);
        return;
    }
    Begin(texture, 6);
    const size_t base = list_.vertices.size();
    list_.vertices.resize(base + 4);
    // Taken after the resize, which may move the buffer.
    UiVertex* v = &list_.vertices[base];
    for (int i = 0; i < 4; ++i)
        v[i] = Make(pos[i], uv[i], r, g, b, a);
    const auto i0 = static_cast<uint32_t>(base);
    const size_t ib = list_.indices.size();
    list_.indices.resize(ib + 6);
    uint32_t* idx = &list_.indices[ib];
    // Two triangles share the diagonal from corner 0 to corner 2.
    idx[0] = i0, idx[1] = i0 + 1, idx[2] = i0 + 2, idx[3] = i0, idx[4] = i0 + 2, idx[5] = i0 + 3;
}

void UiMeshWriter::AddRect(Rect local, Rect uv, Color color, uint32_t texture) {
    // Positions and texture coordinates must both follow the corner order AddQuad expects.
    const Vector2 pos[4] = {{local.XMin(), local.YMin()},
                            {local.XMin(), local.YMax()},
                            {local.XMax(), local.YMax()},
                            {local.XMax(), local.YMin()}};
    const Vector2 tex[4] = {
        {uv.XMin(), uv.YMin()}, {uv.XMin(), uv.YMax()}, {uv.XMax(), uv.YMax()}, {uv.XMax(), uv.YMin()}};
    AddQuad(pos, tex, color, texture);
}

void UiMeshWriter::AddTriangle(const Vector2 (&pos)[3], const Vector2 (&uv)[3], Color color,
                               uint32_t texture) {
    uint8_t r, g, b, a;
    ToBytes(color, r, g, b, a);
    if (a == 0) return;
    if (clipping_) {
        const UiVertex v[3] = {Make(pos[0], uv[0], r, g, b, a), Make(pos[1], uv[1], r, g, b, a),
                               Make(pos[2], uv[2], r, g, b, a)};
        AddClipped(v, 3, texture);
        return;
    }
    Begin(texture, 3);
    const auto i0 = static_cast<uint32_t>(list_.vertices.size());
    for (int i = 0; i < 3; ++i) {
        list_.vertices.push_back(Make(pos[i], uv[i], r, g, b, a));
        list_.indices.push_back(i0 + static_cast<uint32_t>(i));
    }
}

void UiMeshWriter::AddClipped(const UiVertex* in, int count, uint32_t texture) {
    // Quick answers: wholly inside, or wholly beyond one edge.
    bool inside = true;
    bool left = true, right = true, below = true, above = true;
    for (int i = 0; i < count; ++i) {
        const UiVertex& v = in[i];
        inside = inside && v.x >= clip_.XMin() && v.x <= clip_.XMax() && v.y >= clip_.YMin() &&
                 v.y <= clip_.YMax();
        left = left && v.x < clip_.XMin();
        right = right && v.x > clip_.XMax();
        below = below && v.y < clip_.YMin();
        above = above && v.y > clip_.YMax();
    }
    // The comparisons are strict, so a shape that only touches an edge goes on. One lying
    // diagonally beyond a corner may also get past this test, and is then cut away below.
    if (left || right || below || above) return;
    // Cutting a convex polygon by one edge adds at most one vertex, so a quad ends with no more
    // than 8 and fits.
    UiVertex a[12], b[12];
    int n = count;
    for (int i = 0; i < n; ++i)
        a[i] = in[i];
    if (!inside) {
        // Cut the polygon by each edge of the rectangle in turn (convex in, convex out).
        for (int edge = 0; edge < 4 && n > 0; ++edge) {
            // Signed distance from the current edge, positive on the inner side.
            auto dist = [&](const UiVertex& v) {
                switch (edge) {
                    case 0:
                        return v.x - clip_.XMin();
                    case 1:
                        return clip_.XMax() - v.x;
                    case 2:
                        return v.y - clip_.YMin();
                    default:
                        return clip_.YMax() - v.y;
                }
            };
            int m = 0;
            for (int i = 0; i < n; ++i) {
                const UiVertex& p = a[i];
                const UiVertex& q = a[(i + 1) % n];
                const float dp = dist(p), dq = dist(q);
                if (dp >= 0) b[m++] = p;
                if ((dp >= 0) != (dq >= 0)) {
                    // The two distances lie on different sides of the test, so the divisor is not
                    // zero. With the left edge at 0, p.x = -10 and q.x = 30, t is -10 / -40 = 0.25
                    // and the new x is 0; u and v move by the same quarter, which keeps the
                    // texture in place.
                    const float t = dp / (dp - dq);
                    // Copying p brings its colour along; the callers give all corners one colour,
                    // so none is interpolated.
                    UiVertex x = p;
                    x.x = p.x + (q.x - p.x) * t;
                    x.y = p.y + (q.y - p.y) * t;
                    x.u = p.u + (q.u - p.u) * t;
                    x.v = p.v + (q.v - p.v) * t;
                    b[m++] = x;
                }
            }
            n = m;
            for (int i = 0; i < n; ++i)
                a[i] = b[i];
        }
        // Returns before Begin, so a shape cut away entirely leaves no command or count behind.
        if (n < 3) return;
    }
    // A polygon of n corners makes n - 2 triangles, so 5 corners need 9 indices. This count must
    // match what the fan loop below pushes, or the command would cover the wrong run.
    Begin(texture, static_cast<uint32_t>(3 * (n - 2)));
    const auto i0 = static_cast<uint32_t>(list_.vertices.size());
    for (int i = 0; i < n; ++i)
        list_.vertices.push_back(a[i]);
    for (int i = 1; i + 1 < n; ++i) {
        list_.indices.push_back(i0);
        list_.indices.push_back(i0 + static_cast<uint32_t>(i));
        list_.indices.push_back(i0 + static_cast<uint32_t>(i + 1));
    }
}

}  // namespace sb
