// The page's canvas and its WebGL 2 context. The page's style sizes the canvas (the whole window on a
// phone, a portrait column on a wide screen); each frame the drawing buffer is matched to that size
// times the device pixel ratio, so the picture is sharp on high-density screens.
#pragma once
#include <memory>
#include <string>

namespace sb {

class WebCanvas {
public:
    // nullptr, with the reason in `error`, when the browser gives no WebGL 2 context.
    static std::unique_ptr<WebCanvas> Create(const std::string& selector, std::string& error);
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    // Follows the page's layout; call once per frame before drawing.
    void Resize();
    double CssWidth() const { return cssWidth_; }
    double CssHeight() const { return cssHeight_; }
    int PixelWidth() const { return pixelWidth_; }
    int PixelHeight() const { return pixelHeight_; }
    const std::string& Selector() const { return selector_; }
    std::string GlDescription() const;

private:
    WebCanvas() = default;
    std::string selector_;
    int context_ = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
    double cssWidth_ = 0, cssHeight_ = 0;
    int pixelWidth_ = 0, pixelHeight_ = 0;
};

}  // namespace sb
