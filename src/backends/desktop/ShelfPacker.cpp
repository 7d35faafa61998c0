#include "backends/desktop/ShelfPacker.h"

#include <cstddef>
#include <cstdint>

namespace sb {

bool ShelfPacker::Place(int width, int height, PixelBox& at) {
    if (width <= 0 || height <= 0 || width > size_ || height > size_) return false;
    // The smallest freed place that holds it (whole: a freed place is not split).
    size_t best = freed_.size();
    for (size_t i = 0; i < freed_.size(); ++i) {
        const PixelBox& f = freed_[i];
        if (f.width < width || f.height < height) continue;
        if (best == freed_.size() ||
            int64_t(f.width) * f.height < int64_t(freed_[best].width) * freed_[best].height)
            best = i;
    }
    if (best != freed_.size()) {
        at = freed_[best];
        freed_.erase(freed_.begin() + std::ptrdiff_t(best));
        return true;
    }
    // The lowest shelf tall enough with room left, wasting at most half its height.
    for (Shelf& s : shelves_)
        if (height <= s.height && height * 2 >= s.height && s.x + width <= size_) {
            at = {s.x, s.y, width, height};
            s.x += width;
            return true;
        }
    if (nextY_ + height > size_) {
        // No room for a new shelf: any shelf with room, however tall.
        for (Shelf& s : shelves_)
            if (height <= s.height && s.x + width <= size_) {
                at = {s.x, s.y, width, height};
                s.x += width;
                return true;
            }
        return false;
    }
    shelves_.push_back({nextY_, height, width});
    at = {0, nextY_, width, height};
    nextY_ += height;
    return true;
}

void ShelfPacker::Free(const PixelBox& at) {
    if (at.width > 0 && at.height > 0) freed_.push_back(at);
}

}  // namespace sb
