// Boxes and quads; the other shapes have their own files (slab, sphere, tokens).
#include "platform/render/MeshShapes.h"

#include "platform/render/MeshBuilder.h"

namespace sb {

MeshPtr MakeBox(Vector3 size) {
    const Vector3 h = size * 0.5f;
    MeshBuilder b;
    // Outward normal and an in-face axis per face; the other in-face axis is Cross(u, n), which makes the
    // corner order below clockwise seen from outside.
    struct Face {
        Vector3 n, u;
    };
    const Face faces[] = {{{1, 0, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}}, {{0, 1, 0}, {1, 0, 0}},
                          {{0, -1, 0}, {1, 0, 0}}, {{0, 0, 1}, {1, 0, 0}},  {{0, 0, -1}, {1, 0, 0}}};
    for (const Face& f : faces) {
        const Vector3 v = Vector3::Cross(f.u, f.n);
        const Vector3 c = Vector3::Scale(f.n, h);
        const Vector3 u = Vector3::Scale(f.u, h), w = Vector3::Scale(v, h);
        b.AddFlatQuad(c - u - w, c - u + w, c + u + w, c + u - w);
    }
    return b.Build("Box");
}

MeshPtr MakeQuad(Vector2 size) {
    const float x = size.x * 0.5f, y = size.y * 0.5f;
    MeshBuilder b;
    b.AddFlatQuad({-x, -y, 0}, {-x, y, 0}, {x, y, 0}, {x, -y, 0});
    return b.Build("Quad");
}

}  // namespace sb
