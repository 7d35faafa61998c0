// The large soft particle layers of one camera (the horizon haze), worked out on the CPU at the corners
// of a grid of square cells over its viewport and drawn as one mesh of vertex colours over the cells
// they show in. On a software rasteriser a texel fetch per pixel of every overlapping billboard, and
// then of their picture laid over the frame, was most of a level frame's fill; the layers are soft, so
// their colour changes little across a cell, and the mesh's interpolation between the corners stands
// in for it. The mesh holds premultiplied colour and how much of what lies under it is covered, drawn
// with (1, 1 - source alpha) at the depth of its nearest layer, so surfaces in front hide it.
//
// Its lists keep their capacity between frames: a steady frame allocates nothing.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Math.h"

namespace sb {

class SoftLayerGrid {
public:
    // How a layer's colour meets what is laid under it.
    enum class Blend : uint8_t { Transparent, Additive };
    // A texture's pixels as the layers sample them: RGBA, 8 bits a channel, row 0 at the bottom (the
    // billboard's v), bilinear.
    struct Picture {
        std::span<const uint8_t> rgba;
        int width = 0, height = 0;
        bool repeat = false;  // else clamped at its edges
        bool Usable() const {
            return width > 0 && height > 0 && rgba.size() >= size_t(width) * size_t(height) * 4;
        }
    };
    // One billboard: a rectangle of the viewport in pixels from its bottom-left corner, its texture
    // spread over it with u to the right and v up. Its colour is texel.rgb * scale.rgb + offset.rgb
    // with alpha texel.a * scale.a.
    struct Billboard {
        float minX = 0, minY = 0, maxX = 0, maxY = 0;
        float depth = 0;  // normalized device depth it is drawn at, -1 near to 1 far
        Color scale;
        Color offset = Color::Clear();
    };
    static constexpr int kFloatsPerVertex = 7;  // x y z (normalized device coordinates), r g b a

    // Starts a grid over a viewport of `width` x `height` pixels in cells of `cell` pixels.
    void Begin(int width, int height, int cell);
    // Lays one billboard over what is laid so far; billboards come in their drawing order.
    void Add(const Billboard& billboard, const Picture& picture, Blend blend);
    // Builds the mesh: the cells where a corner's colour or cover reaches `minShown`.
    void Finish(float minShown);

    const std::vector<float>& Vertices() const { return vertices_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }
    int Cell() const { return cell_; }

private:
    struct Corner {
        float r = 0, g = 0, b = 0, a = 0;
        float depth = 2;  // the nearest layer that reached it; 2: none
    };
    float CornerX(int i) const;
    float CornerY(int j) const;
    Corner& At(int i, int j) { return corners_[size_t(j) * size_t(cols_ + 1) + size_t(i)]; }

    int width_ = 0, height_ = 0, cell_ = 16, cols_ = 0, rows_ = 0;  // cols_ x rows_ cells
    float nearest_ = 2;                                             // of every billboard laid
    std::vector<Corner> corners_;
    std::vector<int32_t> vertexOf_;  // per corner: its vertex in the mesh, -1 before it is needed
    std::vector<float> vertices_;
    std::vector<uint32_t> indices_;
};

}  // namespace sb
