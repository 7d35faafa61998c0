// Alpha-only atlas pages that glyph pictures are packed into, shelf by shelf (rows of the tallest glyph
// so far); a new page opens when one is full. Each insertion bumps the page's version.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/UiTexture.h"

namespace sb {

class FontAtlas {
public:
    explicit FontAtlas(int pageSize = 1024, std::string name = "font")
        : pageSize_(pageSize), name_(std::move(name)) {}

    // Copies a `width` x `height` coverage bitmap (rows top-down, `pitch` bytes apart) into a page with
    // a one-pixel gap around it. Returns false for a picture larger than a page. `page` and `uv` are set.
    bool Insert(const uint8_t* rows, int width, int height, int pitch, int& page, Rect& uv);
    const std::vector<UiTexturePtr>& Pages() const { return pages_; }

private:
    struct Shelf {
        int y = 0, height = 0, x = 0;
    };
    struct PageState {
        std::vector<Shelf> shelves;
        int nextY = 0;
    };
    bool Place(PageState& p, int w, int h, int& x, int& y);

    int pageSize_;
    std::string name_;
    std::vector<UiTexturePtr> pages_;
    std::vector<PageState> states_;
};

}  // namespace sb
