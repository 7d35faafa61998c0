/*
 * Packs glyph bitmaps into square pages: Insert tries the existing pages in order, opens another
 * when none has room, then copies the rows and reports the page and texture rectangle. pages_ and
 * states_ run in parallel, one packing state per texture, and must grow together. Slots are not
 * given back.
 */
#include "platform/ui/FontAtlas.h"

#include <cstring>
#include <string>

namespace sb {

// First fit. On an empty page an 18x20 slot opens a shelf 20 high, a 12x15 slot joins it at x 18,
// and a 10x25 slot opens the next shelf at y 20. The page state changes only on success.
bool FontAtlas::Place(PageState& p, int w, int h, int& x, int& y) {
    for (Shelf& s : p.shelves)
        if (h <= s.height && s.x + w <= pageSize_) {
            x = s.x;
            y = s.y;
            s.x += w;
            return true;
        }
    if (p.nextY + h > pageSize_ || w > pageSize_) return false;
    p.shelves.push_back(Shelf{p.nextY, h, w});
    x = 0;
    y = p.nextY;
    p.nextY += h;
    return true;
}

bool FontAtlas::Insert(const uint8_t* rows, int width, int height, int pitch, int& page, Rect& uv) {
    const int w = width + 2, h = height + 2;  // one pixel of empty border all round
    if (w > pageSize_ || h > pageSize_) return false;
    int x = 0, y = 0;
    size_t index = pages_.size();
    for (size_t i = 0; i < pages_.size(); ++i)
        if (Place(states_[i], w, h, x, y)) {
            index = i;
            break;
        }
    if (index == pages_.size()) {
        pages_.push_back(std::make_shared<UiTexture>(pageSize_, pageSize_, UiPixelFormat::Alpha8,
                                                     name_ + " atlas " + std::to_string(pages_.size())));
        states_.emplace_back();
        if (!Place(states_.back(), w, h, x, y)) return false;
    }
    UiTexture& tex = *pages_[index];
    auto& px = tex.MutablePixels();
    // The texture's rows go bottom-up; the bitmap's top row lands at the top of the slot.
    for (int r = 0; r < height; ++r) {
        // With y 0 and height 3, bitmap row 0 goes to texture row 3 and row 2 to row 1; row 0
        // stays border.
        const int ty = y + 1 + (height - 1 - r);
        std::memcpy(
            &px[static_cast<size_t>(ty) * static_cast<size_t>(pageSize_) + static_cast<size_t>(x + 1)],
            rows + static_cast<ptrdiff_t>(r) * pitch, static_cast<size_t>(width));
    }
    tex.MarkChanged();
    const float s = float(pageSize_);
    uv = Rect{float(x + 1) / s, float(y + 1) / s, float(width) / s, float(height) / s};
    page = static_cast<int>(index);
    return true;
}

}  // namespace sb
