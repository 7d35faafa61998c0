// A CPU-side RGBA image (8 bits a channel, rows from the bottom up) and how it is sampled. The version
// counter changes with every edit so a backend uploads it again only when needed.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace sb {

enum class TextureWrap { Repeat, Clamp };
enum class TextureFilter { Point, Bilinear };

class Texture {
public:
    static constexpr int kMaxSize = 8192;  // per side; larger requests are clamped (with an error)

    // A width x height image filled with `fill`; sizes are brought into 1..kMaxSize.
    Texture(std::string name, int width, int height, Color fill = Color::White());

    const std::string& Name() const { return name_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // width * height * 4 bytes, RGBA, row 0 at the bottom.
    std::span<const uint8_t> Pixels() const { return pixels_; }

    // Points outside the image are ignored (reads give clear black).
    void SetPixel(int x, int y, Color c);
    Color GetPixel(int x, int y) const;
    void Fill(Color c);
    // Replaces every pixel; refused (false, with an error) unless `rgba` has exactly width * height * 4
    // bytes.
    bool SetPixels(std::span<const uint8_t> rgba);

    TextureWrap Wrap() const { return wrap_; }
    void SetWrap(TextureWrap w) {
        wrap_ = w;
        ++version_;
    }
    TextureFilter Filter() const { return filter_; }
    void SetFilter(TextureFilter f) {
        filter_ = f;
        ++version_;
    }

    uint64_t Version() const { return version_; }

private:
    std::string name_;
    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
    TextureWrap wrap_ = TextureWrap::Repeat;
    TextureFilter filter_ = TextureFilter::Bilinear;
    uint64_t version_ = 1;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace sb
