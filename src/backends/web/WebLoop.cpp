#include "backends/web/WebLoop.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include "backends/desktop/GlRenderer.h"
#include "backends/web/WebAudioDevice.h"
#include "backends/web/WebCanvas.h"
#include "platform/audio/AudioService.h"
#include "platform/core/AppPresence.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace sb {
namespace {

constexpr const char* kCanvas = "#canvas";

// The page's one loop; the browser calls into it until the page goes away.
std::unique_ptr<WebLoop>& Slot() {
    static std::unique_ptr<WebLoop> loop;
    return loop;
}

void FrameCallback() {
    if (WebLoop* loop = WebLoop::Running()) loop->Frame();
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* data) {
    auto& input = *static_cast<WebInput*>(data);
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    const double x = double(e->targetX), y = double(e->targetY);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN)
        input.MouseDown(x, y);
    else if (type == EMSCRIPTEN_EVENT_MOUSEUP)
        input.MouseUp(x, y);
    else
        input.MouseMove(x, y);
    return EM_TRUE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* data) {
    auto& input = *static_cast<WebInput*>(data);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        const double x = double(t.targetX), y = double(t.targetY);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART)
            input.TouchDown(t.identifier, x, y);
        else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE)
            input.TouchMove(t.identifier, x, y);
        else
            input.TouchUp(t.identifier, x, y);
    }
    return EM_TRUE;  // no emulated mouse events after the touches
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
    static_cast<WebLoop*>(data)->Frame();  // the frame sees the new state at once
    (void)e;
    return EM_FALSE;
}

}  // namespace

WebLoop::~WebLoop() {
    hooks_.reset();  // they may hold handles into the world
    world_.reset();  // the audio device and the GL objects go while the context is still there
    renderer_.reset();
    canvas_.reset();
}

std::unique_ptr<WebLoop> WebLoop::Create(std::unique_ptr<World> world, const std::string& progressFile,
                                         std::string& error) {
    std::unique_ptr<WebLoop> loop(new WebLoop());
    loop->world_ = std::move(world);
    loop->canvas_ = WebCanvas::Create(kCanvas, error);
    if (!loop->canvas_) return nullptr;
    loop->renderer_ = std::make_unique<GlRenderer>();
    if (!loop->renderer_->Init(GlslDialect::Es300)) {
        error = "the WebGL shaders could not be built (see the lines above)";
        return nullptr;
    }
    Log::Info("canvas: WebGL " + loop->canvas_->GlDescription());
    loop->storage_ = std::make_unique<WebStorage>(progressFile);
    AppPresence::Of(*loop->world_);
    loop->input_.SetScreen(loop->world_->Input(), loop->canvas_->CssWidth(), loop->canvas_->CssHeight(),
                           loop->canvas_->PixelWidth(), loop->canvas_->PixelHeight());
    return loop;
}

void WebLoop::InstallCallbacks() {
    void* in = &input_;
    emscripten_set_mousedown_callback(kCanvas, in, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, in, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, in, EM_TRUE, OnMouse);
    emscripten_set_touchstart_callback(kCanvas, in, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, in, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, in, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, in, EM_TRUE, OnTouch);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, OnVisibility);
}

WebLoop* WebLoop::Running() {
    return Slot().get();
}

void WebLoop::Start(std::unique_ptr<WebLoop> loop, int64_t maxFrames) {
    loop->maxFrames_ = maxFrames;
    Slot() = std::move(loop);
    Slot()->InstallCallbacks();
    // The page's own hook for its "pagehide" handler.
    EM_ASM({ Module.skybeatStarted&& Module.skybeatStarted(); });
    emscripten_set_main_loop(FrameCallback, 0, 0);
}

bool WebLoop::StepFixed(double seconds) {
    if (!dynamic_cast<VirtualClock*>(&world_->Clock()) || seconds <= 0) return false;
    fixed_.emplace(seconds);
    return true;
}

void WebLoop::AnnounceInteractive() {
    EM_ASM({ Module.skybeatInteractive&& Module.skybeatInteractive(); });
}

void WebLoop::SaveNow() {
    if (hooks_) hooks_->Save(*world_);
    storage_->SyncNow();
}

void WebLoop::SetHidden(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    if (auto* audio = world_->Service<AudioService>())
        if (auto* device = dynamic_cast<WebAudioDevice*>(&audio->Device())) device->SetPaused(hidden);
    // The game hears of it first, so whatever it stores on pausing is in the save below.
    AppPresence::Of(*world_).SetPresent(!hidden);
    if (hidden) {
        input_.ReleaseAll();
        Log::Info("page hidden: the game pauses");
        SaveNow();
    } else {
        Log::Info("page shown: the game goes on");
    }
}

void WebLoop::Frame() {
    EmscriptenVisibilityChangeEvent visibility{};
    const bool hidden =
        emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS && visibility.hidden;
    SetHidden(hidden);
    if (hidden_) {
        if (fixed_) fixed_->Restart();  // the time away is not owed to the game
        return;
    }
    if (maxFrames_ >= 0 && frames_ >= maxFrames_) {
        emscripten_cancel_main_loop();
        return;
    }

    canvas_->Resize();
    InputState& in = world_->Input();
    input_.SetScreen(in, canvas_->CssWidth(), canvas_->CssHeight(), canvas_->PixelWidth(),
                     canvas_->PixelHeight());
    // One step a frame on the real clock; on the fixed step, as many as the real time since the last
    // frame holds.
    auto* fixedClock = fixed_ ? static_cast<VirtualClock*>(&world_->Clock()) : nullptr;
    const int steps = fixed_ ? fixed_->Take(emscripten_get_now() / 1000.0) : 1;
    for (int i = 0; i < steps && (maxFrames_ < 0 || frames_ < maxFrames_); ++i) {
        input_.BeginFrame(in);
        input_.EndFrame(in);
        if (hooks_) hooks_->BeforeStep(*world_);
        if (fixedClock) fixedClock->Advance(fixed_->StepSeconds());
        world_->Step();
        ++frames_;
        if (hooks_) hooks_->AfterStep(*world_);
    }
    // A step that ended by replacing the scene leaves the new scene's objects unstarted (its screens
    // open in the next frame): the picture already up stays rather than a bare scene for a frame.
    if (world_->SceneReplacedInLastStep()) {
        storage_->Watch();
        return;
    }
    renderer_->Render(*world_, canvas_->PixelWidth(), canvas_->PixelHeight());
    // The page (and its test) can tell a frame with nothing to draw from a broken picture.
    const int draws = renderer_->LastFrame().drawCalls;
    if (draws != reportedDraws_) {
        reportedDraws_ = draws;
        EM_ASM({ Module.skybeatDrawCalls = $0; }, draws);
    }
    storage_->Watch();
}

}  // namespace sb

// The page calls this from its "pagehide" handler: the progress is saved and pushed before the page goes.
extern "C" EMSCRIPTEN_KEEPALIVE void skybeat_web_save() {
    if (sb::WebLoop* loop = sb::WebLoop::Running()) loop->SaveNow();
}
