// What the UI hands a backend to draw, one list per canvas in drawing order: vertices in screen pixels
// (origin bottom-left) with texture coordinates and a straight-alpha colour, triangles as indices, and
// commands that each draw a run of indices with one texture of the UI texture registry. Everything a
// graphic needs (fill methods, nine-slice, group alpha, glyph placement) is already applied; a backend
// only uploads textures and draws the commands in order with alpha blending. An Alpha8 texture is
// sampled as white with that alpha, so text is tinted by the vertex colour.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace sb {

class Camera;
enum class CanvasRenderMode;

struct UiVertex {
    float x = 0, y = 0;  // screen pixels
    float u = 0, v = 0;  // texture coordinates, v = 0 at the texture's bottom row
    uint8_t r = 255, g = 255, b = 255, a = 255;
};

struct UiDrawCommand {
    uint32_t texture = 0;  // id in the UI texture registry
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

struct UiDrawList {
    int sortingOrder = 0;
    bool cameraSpace = false;
    Ref<Camera> camera;       // camera-space canvases: the camera (may be empty)
    float planeDistance = 0;  // camera-space canvases: distance in front of the camera
    Rect pixelRect;           // the screen area the canvas covers
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiDrawCommand> commands;

    // Empties the list, keeping its buffers.
    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
    size_t QuadCount() const { return indices.size() / 6; }
};

// Appends geometry to a draw list, transforming local points to pixels and merging consecutive runs of
// the same texture into one command.
class UiMeshWriter {
public:
    UiMeshWriter(UiDrawList& list, const Matrix4& localToScreen) : list_(list) {
        SetTransform(localToScreen);
    }
    // Only the plane part of the matrix matters: x and y of a local point (z = 0) in pixels.
    void SetTransform(const Matrix4& m) {
        ax_ = m.At(0, 0), bx_ = m.At(0, 1), cx_ = m.At(0, 3);
        ay_ = m.At(1, 0), by_ = m.At(1, 1), cy_ = m.At(1, 3);
    }

    // Corners in local units: lower-left, upper-left, upper-right, lower-right; uv in the same order.
    void AddQuad(const Vector2 (&pos)[4], const Vector2 (&uv)[4], Color color, uint32_t texture);
    // An axis-aligned rectangle of local space with a rectangle of texture space.
    void AddRect(Rect local, Rect uv, Color color, uint32_t texture);
    void AddTriangle(const Vector2 (&pos)[3], const Vector2 (&uv)[3], Color color, uint32_t texture);
    // Cuts what follows to a rectangle of the screen (texture coordinates cut to match); off: no cut.
    void SetClip(bool on, Rect pixels = {}) {
        clipping_ = on;
        clip_ = pixels;
    }

    static void ToBytes(Color c, uint8_t& r, uint8_t& g, uint8_t& b, uint8_t& a);

private:
    void Begin(uint32_t texture, uint32_t indexCount);
    // Appends a convex polygon of screen vertices, cut to the clip rectangle, as a triangle fan.
    void AddClipped(const UiVertex* v, int count, uint32_t texture);
    UiVertex Make(Vector2 p, Vector2 uv, uint8_t r, uint8_t g, uint8_t b, uint8_t a) const {
        return UiVertex{ax_ * p.x + bx_ * p.y + cx_, ay_ * p.x + by_ * p.y + cy_, uv.x, uv.y, r, g, b, a};
    }

    UiDrawList& list_;
    float ax_ = 1, bx_ = 0, cx_ = 0, ay_ = 0, by_ = 1, cy_ = 0;
    bool clipping_ = false;
    Rect clip_;
};

}  // namespace sb
