// The browser run: owns the world (made with a RealClock), the canvas with its WebGL 2 context, the GL
// renderer of the desktop backend (its shaders in the "300 es" dialect), the input translation and
// the storage sync, and lets the browser call Frame once per display refresh. The page cannot block,
// so Start hands the loop to the browser and returns; the loop then lives as long as the page.
//
// While the tab is hidden the world does not step and the sound is paused (browsers stop calling
// frames in hidden tabs anyway; the frame after the return is capped by the world's longest step); the
// world's AppPresence service tells the game of each change.
// Hiding the page also saves the progress through `save` and pushes it to IndexedDB: a phone may end
// a hidden page without any other warning.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "backends/web/WebInput.h"
#include "backends/web/WebStorage.h"

namespace sb {

class GlRenderer;
class WebCanvas;
class World;

class WebLoop {
public:
    // nullptr, with the reason in `error`, when there is no WebGL 2 context or the shaders fail.
    // `progressFile` is the file whose saves are pushed to IndexedDB.
    static std::unique_ptr<WebLoop> Create(std::unique_ptr<World> world, const std::string& progressFile,
                                           std::string& error);
    ~WebLoop();
    WebLoop(const WebLoop&) = delete;
    WebLoop& operator=(const WebLoop&) = delete;

    World& GetWorld() { return *world_; }
    // Called when the page is hidden or closed, before the storage is pushed.
    void OnHide(std::function<void()> save) { save_ = std::move(save); }
    // Called after every frame the world stepped.
    void OnFrame(std::function<void()> fn) { afterFrame_ = std::move(fn); }
    // Saves and pushes now (the page's own hook, used when it is being closed).
    void SaveNow();

    // Gives the loop to the browser for the life of the page; `maxFrames` >= 0 stops it after that
    // many frames (the world is kept, so the page can still be inspected).
    static void Start(std::unique_ptr<WebLoop> loop, int64_t maxFrames);
    // The running loop, or nullptr before Start.
    static WebLoop* Running();

    void Frame();

private:
    WebLoop() = default;
    void InstallCallbacks();
    void SetHidden(bool hidden);

    std::unique_ptr<World> world_;
    std::unique_ptr<WebCanvas> canvas_;
    std::unique_ptr<GlRenderer> renderer_;
    WebInput input_;
    std::unique_ptr<WebStorage> storage_;
    std::function<void()> save_;
    std::function<void()> afterFrame_;
    int64_t frames_ = 0;
    int64_t maxFrames_ = -1;
    int reportedDraws_ = -1;
    bool hidden_ = false;
};

}  // namespace sb
