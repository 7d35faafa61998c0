// Places rectangles in a square page shelf by shelf (rows as tall as the first picture put on them),
// and gives freed places to later pictures that fit in them. Pure bookkeeping, no pixels.
#pragma once
#include <vector>

#include "backends/desktop/PortraitLayout.h"

namespace sb {

class ShelfPacker {
public:
    explicit ShelfPacker(int size) : size_(size) {}

    // A free place for `width` x `height` (pixels from the page's bottom-left; a freed place taken again
    // keeps its own, maybe larger, size, so giving it back returns all of it); false when none is left.
    bool Place(int width, int height, PixelBox& at);
    // Gives the place back; a later picture no larger than it may take it.
    void Free(const PixelBox& at);
    // Nothing placed, nothing freed.
    bool Empty() const { return shelves_.empty() && freed_.empty(); }
    int Size() const { return size_; }

private:
    struct Shelf {
        int y = 0, height = 0, x = 0;
    };
    int size_;
    int nextY_ = 0;
    std::vector<Shelf> shelves_;
    std::vector<PixelBox> freed_;
};

}  // namespace sb
