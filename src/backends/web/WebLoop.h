// The browser run: owns the world (on a RealClock, stepped once a frame; or on a VirtualClock stepped
// at a fixed rate, see StepFixed), the canvas with its WebGL 2 context, the GL renderer of the desktop
// backend (its shaders in the "300 es" dialect), the input translation, the storage sync and the
// program's frame hooks, and lets the browser call Frame once per display refresh. The page cannot block,
// so Start hands the loop to the browser and returns; the loop then lives as long as the page.
//
// While the tab is hidden the world does not step and the sound is paused (browsers stop calling
// frames in hidden tabs anyway; the frame after the return is capped by the world's longest step); the
// world's AppPresence service tells the game of each change.
// Hiding the page also saves the progress through the hooks and pushes it to IndexedDB: a phone may end
// a hidden page without any other warning.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "backends/web/FixedSteps.h"
#include "backends/web/WebInput.h"
#include "backends/web/WebStorage.h"

namespace sb {

class GlRenderer;
class WebCanvas;
class World;

// What the program adds to each frame of the page: the loop owns it and calls it around every frame
// the world steps, and to save when the page is hidden or closed.
class WebFrameHooks {
public:
    virtual ~WebFrameHooks() = default;
    // After the page's input is written, before the world steps.
    virtual void BeforeStep(World&) {}
    // After every step of the world.
    virtual void AfterStep(World&) {}
    // The page is being hidden or closed: save now (the storage is pushed after).
    virtual void Save(World&) {}
};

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
    void SetHooks(std::unique_ptr<WebFrameHooks> hooks) { hooks_ = std::move(hooks); }
    // Steps the world in steps of `seconds` of its VirtualClock, as many each frame as the real time
    // since the last frame holds, instead of once a frame on its real clock: what the game does then no
    // longer depends on how fast the browser draws (a software renderer may draw a few frames a second).
    // False when the world's clock is no VirtualClock.
    bool StepFixed(double seconds);
    // Tells the page the game is ready for the player (its test times the page by it).
    static void AnnounceInteractive();
    // Saves and pushes now (the page's own hook, used when it is being closed).
    void SaveNow();

    // Gives the loop to the browser for the life of the page; `maxFrames` >= 0 stops it after that
    // many steps of the world (the world is kept, so the page can still be inspected).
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
    std::unique_ptr<WebFrameHooks> hooks_;
    std::optional<FixedSteps> fixed_;  // set: the world's clock is a VirtualClock the loop advances
    int64_t frames_ = 0;
    int64_t maxFrames_ = -1;
    int reportedDraws_ = -1;
    bool hidden_ = false;
};

}  // namespace sb
