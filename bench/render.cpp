// Drawing one frame of a track scene with the desktop OpenGL renderer at 720 x 1280: a sky gradient,
// N rounded platforms (base, centre line and rim) 2 units apart, one lit decor object per 4 platforms,
// the skinned ball and a looping particle effect, under the in-game HUD (a level frame) or a
// full-screen menu (a dimmed panel, 24 buttons with labels, a progress ring). N = 40 fills the view;
// N = 300 is a whole level's track, most of it behind or beyond the camera's far clip. Needs a display: run
// it under xvfb-run (see docs/performance.md). Reports draw calls, what culling left out and the C++ heap
// allocations made per frame in steady state; the level frames' median, draw calls and allocations are
// printed as figures against the render budget.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "Figures.h"
#include "app/AutoplayBot.h"
#include "backends/desktop/DesktopWindow.h"
#include "backends/desktop/GlRenderer.h"
#include "backends/desktop/PngFile.h"
#include "content/GameContent.h"
#include "gameplay/LevelConfig.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/MusicClock.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ShapeLibrary.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "support/AllocationCounter.h"

SB_DEFINE_ALLOCATION_HOOKS()

namespace {

using namespace sb;

constexpr int kWidth = 720;
constexpr int kHeight = 1280;

MaterialPtr Make(const char* name, ShaderKind kind, Color c) {
    MaterialPtr m = Material::Create(name, kind);
    m->SetMainColor(c);
    return m;
}

void AddRenderer(World& world, const MeshPtr& mesh, const MaterialPtr& material, Vector3 at,
                 Transform* parent) {
    GameObject& go = world.CreateObject("part", parent);
    go.GetTransform().SetLocalPosition(at);
    go.Add<MeshFilter>(mesh);
    go.Add<MeshRenderer>(material);
}

template <class G>
G& AddGraphic(World& world, Transform& parent, Vector2 centre, Vector2 size, Color color) {
    GameObject& go = world.CreateObject("graphic", &parent);
    UiRect& rect = UiRect::Of(go);
    rect.SetAnchoredPosition(centre);
    rect.SetSizeDelta(size);
    G& g = go.Add<G>();
    g.SetColor(color);
    return g;
}

void BuildTrackScene(World& world, int platforms) {
    world.Input().SetScreen(kWidth, kHeight);
    RenderSettings& settings = RenderSettings::Of(world);
    settings.SetSkybox(Material::SkyGradient("sky", Color(0.35f, 0.2f, 0.6f), Color(1.0f, 0.6f, 0.5f)));

    GameObject& cam = world.CreateObject("Main Camera");
    cam.GetTransform().SetPosition({0, 5, -7});
    cam.GetTransform().SetLocalEulerAngles({25, 0, 0});
    Camera& camera = cam.Add<Camera>();
    camera.SetMarkedMain(true);
    camera.SetClipPlanes(0.3f, 90);

    // The platforms: one shared slab, one shared material per part, as a style gives them; the run is
    // 40 platforms in, so the track goes on behind the ball as well.
    SlabSettings slab;
    slab.width = 1.6f;
    slab.length = 1.2f;
    const SlabMeshes parts = MakeRoundedSlab(slab);
    const MaterialPtr base = Make("platform", ShaderKind::Lit, Color(0.3f, 0.7f, 0.9f));
    const MaterialPtr line = Make("line", ShaderKind::Unlit, Color(1, 1, 1));
    const MaterialPtr edge = Make("edge", ShaderKind::Unlit, Color(0.1f, 0.2f, 0.4f));
    GameObject& track = world.CreateObject("track");
    const int behind = platforms > 40 ? 40 : 0;
    for (int i = 0; i < platforms; ++i) {
        GameObject& platform = world.CreateObject("platform", &track.GetTransform());
        platform.GetTransform().SetLocalPosition(
            {float((i * 7) % 5 - 2) * 0.8f, 0, float(i - behind) * 2.0f});
        AddRenderer(world, parts.base, base, {}, &platform.GetTransform());
        AddRenderer(world, parts.line, line, {}, &platform.GetTransform());
        AddRenderer(world, parts.edge, edge, {}, &platform.GetTransform());
    }
    // Decor beside the lane, one per four platforms.
    const MeshPtr box = MakeBox({1, 3, 1});
    const MeshPtr star = MakeStar();
    const MaterialPtr decor = Make("decor", ShaderKind::Lit, Color(0.9f, 0.5f, 0.7f));
    for (int i = 0; i < platforms / 4; ++i)
        AddRenderer(world, i % 2 ? box : star, decor, {i % 2 ? -6.0f : 6.0f, 1, float(i * 8 - behind * 2)},
                    nullptr);
    // The ball.
    GameObject& ball = world.CreateObject("ball");
    ball.GetTransform().SetPosition({0, 0.6f, 2});
    auto& skin = ball.Add<SkinnedMeshRenderer>(MakeSphere());
    skin.SetMaterial(Make("ball", ShaderKind::Lit, Color(1, 0.9f, 0.2f)));
    skin.SetBlendShapeWeight(0, 30);
    // A looping glow of small particles over the track.
    GameObject& fx = world.CreateObject("horizon particles");
    fx.GetTransform().SetPosition({0, 3, 30});
    ParticleSettings ps;
    ps.looping = true;
    ps.rate = 60;
    ps.maxParticles = 200;
    ps.lifetimeMin = 2;
    ps.lifetimeMax = 3;
    ps.speedMin = 0.5f;
    ps.speedMax = 2;
    ps.sizeMin = 0.1f;
    ps.sizeMax = 0.3f;
    ps.shapeRadius = 10;
    ps.startColor = Color(1, 1, 1, 0.8f);
    ps.endColor = Color(1, 1, 1, 0);
    fx.Add<ParticleSystem>(ps).SetMaterial(Make("glow", ShaderKind::Additive, Color(1, 0.9f, 0.6f)));
}

// SKYBEAT_BENCH_LEAVE_OUT=sky,opaque,blended,soft,sprites,ui (any of them) leaves those
// parts out of every frame, to see what each costs (compare the frame with and without one part).
uint32_t PartsNamed(const char* variable) {
    const char* list = std::getenv(variable);
    if (!list) return 0;
    static const std::pair<const char*, FramePart> kNames[] = {{"sky", FramePart::Sky},
                                                               {"opaque", FramePart::OpaqueSurfaces},
                                                               {"blended", FramePart::BlendedSurfaces},
                                                               {"soft", FramePart::SoftLayers},
                                                               {"sprites", FramePart::Sprites},
                                                               {"ui", FramePart::Ui}};
    uint32_t parts = 0;
    std::string rest = list;
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        const std::string name = rest.substr(0, comma);
        rest = comma == std::string::npos ? "" : rest.substr(comma + 1);
        bool known = false;
        for (const auto& [key, part] : kNames)
            if (name == key) {
                parts |= Bit(part);
                known = true;
            }
        if (!known && !name.empty()) std::fprintf(stderr, "%s: no part \"%s\"\n", variable, name.c_str());
    }
    return parts;
}

uint32_t LeftOutParts() {
    return PartsNamed("SKYBEAT_BENCH_LEAVE_OUT");
}

// SKYBEAT_BENCH_ALTERNATE=<parts, as above>: every other timed frame also leaves those parts out, and
// the counters with_ms / without_ms are the medians of either set of frames. Both sets share the
// machine's load, so on a busy machine the difference is what the parts cost where two separate runs
// would differ by more than that.
struct Alternation {
    uint32_t base = LeftOutParts();
    uint32_t parts = PartsNamed("SKYBEAT_BENCH_ALTERNATE");
    std::vector<double> with, without;
    long long frame = 0;
    bool Active() const { return parts != 0; }
    // Before the frame: what to leave out of it.
    uint32_t Next() const { return (Active() && frame % 2) ? base | parts : base; }
    void Record(double ms) {
        if (!Active()) return;
        (frame % 2 ? without : with).push_back(ms);
        ++frame;
    }
    void Report(benchmark::State& state) {
        if (!Active()) return;
        state.counters["with_ms"] = sb::bench::Median(with);
        state.counters["without_ms"] = sb::bench::Median(without);
    }
};

enum class Screen { Hud, Menu };

// The UI over the track, at the reference resolution: the in-game HUD of a run (score, progress bar,
// pause button, a combo note), or a full-screen menu (a dimmed panel, 24 nine-sliced buttons with
// labels, a radial fill ring and the score).
void BuildScreen(World& world, Screen screen) {
    UiSystem& ui = UiSystem::Of(world);
    const std::filesystem::path shipped = std::filesystem::path(SKYBEAT_TEST_ASSETS) / "fonts";
    ui.Fonts().SetFontsFolder(std::filesystem::exists(shipped / FontLibrary::kRegularFile)
                                  ? shipped
                                  : std::filesystem::path("/usr/share/fonts/truetype/dejavu"));
    GameObject& canvasObject = world.CreateObject("canvas");
    canvasObject.Add<Canvas>();
    Transform& root = canvasObject.GetTransform();
    const SpritePtr rounded = ui.Shapes().RoundedRect(24);
    if (screen == Screen::Hud) {
        Image& track = AddGraphic<Image>(world, root, {0, 760}, {700, 28}, Color(1, 1, 1, 0.3f));
        track.SetSprite(ui.Shapes().RoundedRect(12));
        track.SetMode(ImageMode::Sliced);
        Image& bar = AddGraphic<Image>(world, root, {-140, 760}, {420, 28}, Color(1, 0.8f, 0.2f));
        bar.SetSprite(ui.Shapes().RoundedRect(12));
        bar.SetMode(ImageMode::Sliced);
        Image& pause = AddGraphic<Image>(world, root, {440, 860}, {110, 110}, Color::White());
        pause.SetSprite(ui.Shapes().Icon(IconKind::Pause));
        Label& combo = AddGraphic<Label>(world, root, {0, 660}, {500, 80}, Color(1, 1, 1, 0.8f));
        combo.SetText("Perfect x12");
        combo.SetFontSize(52);
        combo.SetAlignment(TextAlign::MiddleCenter);
    } else {
        AddGraphic<Image>(world, root, {0, 0}, {1080, 1920}, Color(0, 0, 0, 0.35f));
        for (int i = 0; i < 24; ++i) {
            const Vector2 at{float(i % 3 - 1) * 330.0f, 600.0f - float(i / 3) * 150.0f};
            Image& button = AddGraphic<Image>(world, root, at, {300, 120}, Color(0.2f, 0.6f, 1.0f));
            button.SetSprite(rounded);
            button.SetMode(ImageMode::Sliced);
            Label& text = AddGraphic<Label>(world, button.GetTransform(), {0, 0}, {280, 100}, Color::White());
            text.SetText("Track " + std::to_string(i + 1));
            text.SetFontSize(44);
            text.SetAlignment(TextAlign::MiddleCenter);
        }
        Image& ring = AddGraphic<Image>(world, root, {0, -700}, {220, 220}, Color(1, 0.8f, 0.2f));
        ring.SetSprite(ui.Shapes().Circle());
        ring.SetFillMethod(FillMethod::Radial);
        ring.SetFillAmount(0.7f);
    }
    Label& score = AddGraphic<Label>(world, root, {0, 860}, {900, 140}, Color::White());
    score.SetText("12 345");
    score.SetFontSize(110);
    score.SetAlignment(TextAlign::MiddleCenter);
}

struct Fixture {
    std::unique_ptr<DesktopWindow> window;
    std::unique_ptr<GlRenderer> renderer;
    World world;
    std::string error;
    Fixture(int platforms, Screen screen) {
        DesktopOptions options;
        options.windowWidth = kWidth;
        options.windowHeight = kHeight;
        options.title = "Skybeat render benchmark";
        window = DesktopWindow::Create(options, error);
        if (!window) return;
        window->SetVSync(false);
        renderer = std::make_unique<GlRenderer>();
        if (!renderer->Init()) {
            error = "shaders did not build";
            renderer.reset();
            return;
        }
        renderer->SetLeftOut(LeftOutParts());
        BuildTrackScene(world, platforms);
        BuildScreen(world, screen);
        // Two seconds in: uploads done, glyphs rasterised, buffers at size, the particle effect full.
        for (int i = 0; i < 120; ++i)
            Frame();
        // SKYBEAT_BENCH_SHOT=file.png saves the frame, to look at what is measured (the shipped level's
        // frame: SKYBEAT_BENCH_GAME_SHOT).
        if (const char* shot = std::getenv("SKYBEAT_BENCH_SHOT")) {
            std::vector<uint8_t> rgba;
            renderer->ReadPixels(kWidth, kHeight, rgba);
            WritePng(shot, kWidth, kHeight, rgba);
        }
    }
    ~Fixture() { renderer.reset(); }
    void Frame() {
        world.StepFrames(1);
        renderer->Render(world, kWidth, kHeight);
        glFinish();
    }
};

void Report(benchmark::State& state, const Fixture& f, long long allocations, long long frames) {
    const DrawStats& s = f.renderer->LastFrame();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["triangles"] = double(s.triangles);
    state.counters["ui_quads"] = s.uiQuads;
    state.counters["particles"] = s.particles;
    state.counters["culled"] = s.culled;
    state.counters["allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0.0;
}

// The figures' keys name the rasteriser threads when LP_NUM_THREADS sets them ("render.level_frame_ms.lp2").
std::string FigureKey(const std::string& name) {
    const char* threads = std::getenv("LP_NUM_THREADS");
    return threads && *threads ? "render." + name + ".lp" + threads : "render." + name;
}

// The tenth percentile of frames sorted by Median: on a shared machine the figure least disturbed by
// other work, for comparing two builds or parts left out.
double Tenth(const std::vector<double>& sorted) {
    return sorted.empty() ? 0.0 : sorted[sorted.size() / 10];
}

// World step + draw + glFinish: the whole frame on the CPU and the (software) GPU. Each frame is timed
// on its own; the median frame is the figure.
void WholeFrame(benchmark::State& state, Screen screen, const char* figure) {
    Fixture f(int(state.range(0)), screen);
    if (!f.renderer) {
        state.SkipWithError(("no GL window: " + f.error).c_str());
        return;
    }
    std::vector<double> millis;
    millis.reserve(size_t(state.max_iterations));
    sb::test::AllocationCounter allocations;
    long long frames = 0;
    Alternation alternation;
    for (auto _ : state) {
        f.renderer->SetLeftOut(alternation.Next());
        const auto start = std::chrono::steady_clock::now();
        f.Frame();
        millis.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        alternation.Record(millis.back());
        ++frames;
    }
    alternation.Report(state);
    const auto allocated = static_cast<long long>(allocations.Allocations());
    Report(state, f, allocated, frames);
    const double median = sb::bench::Median(millis);
    state.counters["median_ms"] = median;
    state.counters["p10_ms"] = Tenth(millis);
    if (figure) {
        sb::bench::AddFigure(FigureKey(std::string(figure) + "_frame_ms"), median, "ms", "<=", 8);
        sb::bench::AddFigure(FigureKey(std::string(figure) + "_draw_calls"),
                             f.renderer->LastFrame().drawCalls, "calls", "<=", 99);
        sb::bench::AddFigure(FigureKey(std::string(figure) + "_allocs_per_frame"),
                             frames ? double(allocated) / double(frames) : 0.0, "allocs", "<=", 0);
    }
}

// The renderer's own CPU cost: walking the scene, batching and issuing the calls (no glFinish).
void SubmitOnly(benchmark::State& state, Screen screen) {
    Fixture f(int(state.range(0)), screen);
    if (!f.renderer) {
        state.SkipWithError(("no GL window: " + f.error).c_str());
        return;
    }
    sb::test::AllocationCounter allocations;
    long long frames = 0;
    for (auto _ : state) {
        f.renderer->Render(f.world, kWidth, kHeight);
        ++frames;
        if (frames % 8 == 0) {
            state.PauseTiming();
            glFinish();  // keep the driver's queue short
            state.ResumeTiming();
        }
    }
    glFinish();
    Report(state, f, static_cast<long long>(allocations.Allocations()), frames);
}

// A run in play: the track under the HUD.
// 40 platforms fill the view (the figure "level"); 300 are a whole level's track ("level300").
void BM_LevelFrame(benchmark::State& state) {
    WholeFrame(state, Screen::Hud, state.range(0) == 40 ? "level" : "level300");
}
BENCHMARK(BM_LevelFrame)->Arg(40)->Arg(300)->Iterations(300)->Unit(benchmark::kMillisecond)->UseRealTime();

// The heavy UI case: the track under a full-screen menu.
void BM_MenuFrame(benchmark::State& state) {
    WholeFrame(state, Screen::Menu, nullptr);
}
BENCHMARK(BM_MenuFrame)->Arg(40)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();

// The shipped game's own level scene (the first track, its style, decor, score balls, particles and the
// in-game screen) in steady play, the run started from the menu and steered by the program's own
// autoplay bot, drawn at 720 x 1280: what a player's frame costs, as a check on the synthetic scenes.
void BM_GameLevelFrame(benchmark::State& state) {
    DesktopOptions options;
    options.windowWidth = kWidth;
    options.windowHeight = kHeight;
    options.title = "Skybeat render benchmark";
    std::string error;
    std::unique_ptr<DesktopWindow> window = DesktopWindow::Create(options, error);
    if (!window) {
        state.SkipWithError(("no GL window: " + error).c_str());
        return;
    }
    window->SetVSync(false);
    auto renderer = std::make_unique<GlRenderer>();
    if (!renderer->Init()) {
        state.SkipWithError("shaders did not build");
        return;
    }
    renderer->SetLeftOut(LeftOutParts());
    const auto data = std::filesystem::temp_directory_path() / "skybeat-bench-render-game";
    std::filesystem::remove_all(data);
    {
        World world;
        world.Input().SetScreen(kWidth, kHeight);
        AudioService::Install(world, nullptr);
        MusicClock::Install(world);
        RegisterGameScenes(world, {SKYBEAT_TEST_ASSETS, data, AssetWorker::Mode::Inline});
        AutoplayBot bot(AutoplaySkill::Perfect, 1);
        auto frame = [&] {
            bot.BeforeFrame(world);
            world.StepFrames(1);
            bot.AfterFrame(world);
            renderer->Render(world, kWidth, kHeight);
            glFinish();
        };
        for (int i = 0; i < 60 * 30 && !(world.ActiveSceneIndex() == 1 && LevelConfig::Instance()); ++i)
            frame();
        if (!LevelConfig::Instance()) {
            state.SkipWithError("the level scene did not come up");
            return;
        }
        for (int i = 0; i < 5 * 60; ++i)  // the menu's tap, then the run scrolls
            frame();
        if (const char* shot = std::getenv("SKYBEAT_BENCH_GAME_SHOT")) {
            std::vector<uint8_t> rgba;
            renderer->ReadPixels(kWidth, kHeight, rgba);
            WritePng(shot, kWidth, kHeight, rgba);
        }
        std::vector<double> millis;
        millis.reserve(size_t(state.max_iterations));
        Alternation alternation;
        for (auto _ : state) {
            renderer->SetLeftOut(alternation.Next());
            const auto start = std::chrono::steady_clock::now();
            frame();
            millis.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            alternation.Record(millis.back());
        }
        alternation.Report(state);
        const DrawStats& s = renderer->LastFrame();
        state.counters["draw_calls"] = s.drawCalls;
        state.counters["triangles"] = double(s.triangles);
        state.counters["ui_quads"] = s.uiQuads;
        state.counters["particles"] = s.particles;
        const double median = sb::bench::Median(millis);
        state.counters["median_ms"] = median;
        state.counters["p10_ms"] = Tenth(millis);
        sb::bench::AddFigure(FigureKey("game_level_frame_ms"), median, "ms", "<=", 8);
        sb::bench::AddFigure(FigureKey("game_level_draw_calls"), s.drawCalls, "calls", "<=", 99);
        renderer.reset();
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_GameLevelFrame)->Iterations(300)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LevelFrameSubmitOnly(benchmark::State& state) {
    SubmitOnly(state, Screen::Hud);
}
BENCHMARK(BM_LevelFrameSubmitOnly)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_MenuFrameSubmitOnly(benchmark::State& state) {
    SubmitOnly(state, Screen::Menu);
}
BENCHMARK(BM_MenuFrameSubmitOnly)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace

SB_BENCHMARK_MAIN_WITH_FIGURES()
