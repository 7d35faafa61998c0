/*
 * Makes a WebGL 2 context on the canvas a selector names and keeps its drawing buffer matched to
 * the laid-out size. Create returns an object only with its context made and its sizes already
 * measured; each later Resize measures again, and the pixel size it stored last time tells it
 * whether the buffer needs changing.
 */
#include "backends/web/WebCanvas.h"

#include <GLES3/gl3.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace sb {

std::unique_ptr<WebCanvas> WebCanvas::Create(const std::string& selector, std::string& error) {
    std::unique_ptr<WebCanvas> c(new WebCanvas());
    c->selector_ = selector;
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.antialias = EM_TRUE;
    attributes.preserveDrawingBuffer = EM_FALSE;  // a kept copy of every frame costs phones' GPUs
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(selector.c_str(), &attributes);
    if (context <= 0) {
        error = "the browser gives no WebGL 2 context (error " + std::to_string(int(context)) + ")";
        return nullptr;
    }
    c->context_ = int(context);
    emscripten_webgl_make_context_current(context);
    c->Resize();
    return c;
}

WebCanvas::~WebCanvas() {
    if (context_ > 0) emscripten_webgl_destroy_context(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE(context_));
}

void WebCanvas::Resize() {
    double w = 0, h = 0;
    emscripten_get_element_css_size(selector_.c_str(), &w, &h);
    const double ratio = emscripten_get_device_pixel_ratio();
    // A layout 390.5 wide at ratio 2 gives 781 buffer pixels; a canvas with no layout size still
    // gets 1.
    const int pw = std::max(1, int(std::lround(w * ratio)));
    const int ph = std::max(1, int(std::lround(h * ratio)));
    cssWidth_ = w;
    cssHeight_ = h;
    // Setting a canvas's size clears its drawing buffer even when the size is the same, so it is
    // done only on a change.
    if (pw != pixelWidth_ || ph != pixelHeight_) {
        emscripten_set_canvas_element_size(selector_.c_str(), pw, ph);
        pixelWidth_ = pw;
        pixelHeight_ = ph;
    }
}

std::string WebCanvas::GlDescription() const {
    auto text = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return text(GL_VERSION) + ", " + text(GL_RENDERER);
}

}  // namespace sb
