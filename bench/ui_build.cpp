// The UI toolkit's costs: building and laying out a screen of 50 labels and 20 buttons (objects, layout,
// text layout, first draw lists with glyph rasterisation warm), rebuilding its draw lists every frame
// in steady state (must not allocate), a steady frame with pointer routing, and laying out a paragraph.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <string>

#include "platform/core/Input.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiInputSystem.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiRenderer.h"
#include "support/AllocationCounter.h"

// Expanded once at global scope, ahead of the unnamed namespace, since replacements of the global
// allocation functions cannot be declared inside a namespace. The AllocationCounter readings below
// depend on these hooks.
SB_DEFINE_ALLOCATION_HOOKS()

namespace {

// The screen size matches the 1080 by 1920 passed to BuildDrawLists, so input and drawing share
// one coordinate range. Call this before making any label, because it also tells the font library
// where its files are.
void SetUp(sb::World& world) {
    world.Input().SetScreen(1080, 1920);
    sb::UiSystem::Of(world).Fonts().SetFontsFolder(std::string(SKYBEAT_TEST_ASSETS) + "/fonts");
    world.CreateObject("EventSystem").Add<sb::UiInputSystem>();
}

// A settings-like screen: 50 labels in a column of rows and 20 buttons in a grid.
sb::GameObject& BuildScreen(sb::World& world) {
    sb::Canvas& canvas = sb::MakeCanvas(world, "Screen", 10);
    sb::Transform* root = &canvas.GetTransform();
    // Rows are 36 high and step down by 36, from 900 for the first to 900 - 36 * 49 = -864 for the
    // last, so they touch without overlapping.
    for (int i = 0; i < 50; ++i) {
        sb::Label& l =
            sb::MakeLabel(world, "Label", root, "Track " + std::to_string(i + 1) + "  Best 12,340", 36,
                          {-250, 900 - 36.0f * float(i)}, {500, 36}, sb::TextAlign::MiddleLeft);
        // Both anchors sit at the parent's middle, so the positions above are offsets from the
        // centre of the screen.
        sb::UiRect::Of(l.Owner()).SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    }
    // A step of 90 with buttons 80 high leaves gaps of 10; the last one stands at 900 - 90 * 19 =
    // -810.
    for (int i = 0; i < 20; ++i) {
        sb::MakeButton(world, "Button", root, i % 2 ? "PLAY" : "SHOP",
                       {300 + 0.0f * float(i % 2), 900 - 90.0f * float(i)}, {360, 80});
    }
    // The canvas's owner is the parent of everything built here, which lets a caller name the
    // whole screen by one object.
    return canvas.Owner();
}

void BM_BuildAndLayOutScreen(benchmark::State& state) {
    sb::World world;
    SetUp(world);
    std::vector<sb::UiDrawList> lists;
    world.Destroy(BuildScreen(world));  // warm the glyph atlas and the shape cache once
    sb::UiRenderer::BuildDrawLists(world, 1080, 1920, lists);
    world.StepFrames(1);
    size_t quads = 0;
    for (auto _ : state) {
        sb::GameObject& screen = BuildScreen(world);
        sb::UiRenderer::BuildDrawLists(world, 1080, 1920, lists);
        quads = lists.empty() ? 0 : lists.back().QuadCount();
        // Tearing the screen down is not part of the figure, but it has to happen in each
        // iteration, or screens would pile up and every build would draw more than the one before.
        state.PauseTiming();
        world.Destroy(screen);
        world.StepFrames(1);
        state.ResumeTiming();
    }
    state.counters["quads"] = double(quads);
}
BENCHMARK(BM_BuildAndLayOutScreen)->Unit(benchmark::kMicrosecond);

void BM_DrawListsSteady(benchmark::State& state) {
    sb::World world;
    SetUp(world);
    BuildScreen(world);
    std::vector<sb::UiDrawList> lists;
    // Three full rounds let buffers and caches reach their final size before counting starts.
    for (int i = 0; i < 3; ++i) {
        world.StepFrames(1);
        sb::UiRenderer::BuildDrawLists(world, 1080, 1920, lists);
    }
    // Created after the warm-up, so the allocations made by building the screen are not held
    // against the steady state.
    sb::test::AllocationCounter allocations;
    long long frames = 0;
    for (auto _ : state) {
        // No frame is stepped in this loop: the screen stays as it is and only the rebuilding of
        // the lists is measured, into the same vector each time.
        sb::UiRenderer::BuildDrawLists(world, 1080, 1920, lists);
        benchmark::DoNotOptimize(lists.data());
        ++frames;
    }
    const long long allocs = static_cast<long long>(allocations.Allocations());
    state.counters["allocs_per_build"] = frames ? double(allocs) / double(frames) : 0.0;
    state.counters["quads"] = double(lists.back().QuadCount());
    // The test is on the total, not the average, so a single allocation in the whole run fails the
    // benchmark.
    if (allocs != 0) state.SkipWithError("a steady draw-list build allocated on the heap");
}
BENCHMARK(BM_DrawListsSteady)->Unit(benchmark::kMicrosecond);

void BM_FrameWithScreenAndPointer(benchmark::State& state) {
    sb::World world;
    SetUp(world);
    BuildScreen(world);
    sb::PointerTouchTracker tracker;
    // A held finger moving over the screen: the router raycasts on the press only, steps every frame.
    tracker.Feed(world.Input(), true, {540, 960});
    // The press is handled in these frames, before the counter exists, so the loop sees only a
    // finger that is already down.
    world.StepFrames(3);
    float x = 540;
    sb::test::AllocationCounter allocations;
    long long frames = 0;
    for (auto _ : state) {
        // Moves one pixel a frame and stays on the screen: 900 still goes to 901, and 901 jumps
        // back to 200.
        x = x > 900 ? 200 : x + 1;
        // Fed before the step so that the frame sees the new position. The flag stays true
        // throughout, so no second press begins.
        tracker.Feed(world.Input(), true, {x, 960});
        world.StepFrames(1);
        ++frames;
    }
    const long long allocs = static_cast<long long>(allocations.Allocations());
    state.counters["allocs_per_frame"] = frames ? double(allocs) / double(frames) : 0.0;
    if (allocs != 0) state.SkipWithError("a steady UI frame allocated on the heap");
}
BENCHMARK(BM_FrameWithScreenAndPointer)->Unit(benchmark::kMicrosecond);

void BM_TextLayoutParagraph(benchmark::State& state) {
    sb::World world;
    SetUp(world);
    sb::FontPtr font = sb::UiSystem::Of(world).Fonts().Default();
    const std::string text =
        "Reach the finish platform to complete the track. Perfect landings build a combo; coins and score "
        "balls on the track add to the run. The first fall is rescued by a wing while one is left.";
    // The layout object and its result live outside the loop, so later passes can reuse what the
    // first one set up.
    sb::TextLayout layout;
    sb::TextLayoutResult result;
    sb::TextLayoutSettings settings;
    settings.fontSize = 40;
    settings.align = sb::TextAlign::MiddleCenter;
    for (auto _ : state) {
        // The rectangle is 900 by 600 and centred on the origin: it starts at -450, -300.
        layout.Run(*font, text, sb::Rect{-450, -300, 900, 600}, settings, result);
        benchmark::DoNotOptimize(result.glyphs.data());
    }
    // Both counters describe the last pass; as the input never changes, they hold for every pass.
    state.counters["lines"] = double(result.lines.size());
    state.counters["glyphs"] = double(result.glyphs.size());
}
BENCHMARK(BM_TextLayoutParagraph)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
