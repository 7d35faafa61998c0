// The screen framework's costs: showing the module's dialog and ending it (template copy, data,
// sorting, input blocking, destruction at the frame's end), a whole animated show and hide of the
// loading screen, and a frame with two screens at rest.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/core/World.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/UiInputSystem.h"
#include "platform/ui/UiSystem.h"
#include "ui/framework/DialogScreenSettings.h"
#include "ui/framework/ModuleScreenTemplates.h"
#include "ui/framework/UiScreenManager.h"
#include "ui/framework/ViewsStorage.h"

namespace {

struct ScreensWorld {
    sb::World world;
    sb::UiScreenManager* manager;
    ScreensWorld() {
        world.Input().SetScreen(1080, 1920);
        sb::UiSystem::Of(world).Fonts().SetFontsFolder(std::string(SKYBEAT_TEST_ASSETS) + "/fonts");
        world.CreateObject("EventSystem").Add<sb::UiInputSystem>();
        auto views = std::make_shared<sb::ViewsStorage>();
        views->animatorScreens = {sb::AssetRef(std::string(sb::ModuleScreenTemplates::kDialog)),
                                  sb::AssetRef(std::string(sb::ModuleScreenTemplates::kLoading))};
        auto dialogs = std::make_shared<sb::DialogScreenSettings>();
        dialogs->dialogSettings = {
            {sb::DialogScreenType::NoInternet, "No connection", "Check your network."}};
        sb::World::BuildScope scope(world);
        manager = &world.CreateObject("UiScreenManager").Add<sb::UiScreenManager>();
        manager->SetViewsStorage(views);
        manager->SetDialogPopupSettings(dialogs);
    }
};

void BM_ShowAndEndDialog(benchmark::State& state) {
    ScreensWorld s;
    s.world.StepFrames(1);
    for (auto _ : state) {
        s.manager->ShowDialogScreen(sb::DialogScreenType::NoInternet);
        s.manager->HideScreenImmediately("Dialog");
        s.world.StepFrames(1);  // the copy is destroyed at the end of the frame
    }
}
BENCHMARK(BM_ShowAndEndDialog)->Unit(benchmark::kMicrosecond);

void BM_AnimatedShowAndHide(benchmark::State& state) {
    ScreensWorld s;
    s.world.StepFrames(1);
    for (auto _ : state) {
        s.manager->ShowScreen("Loading");
        s.world.StepFrames(20);  // 0.3 s show
        s.manager->HideScreen("Loading");
        s.world.StepFrames(17);  // 0.25 s hide, then destruction
    }
    state.counters["frames"] = benchmark::Counter(37.0 * double(state.iterations()));
}
BENCHMARK(BM_AnimatedShowAndHide)->Unit(benchmark::kMicrosecond);

void BM_FrameWithTwoRestingScreens(benchmark::State& state) {
    ScreensWorld s;
    s.manager->ShowScreen("Loading");
    s.manager->ShowDialogScreen(sb::DialogScreenType::NoInternet);
    s.world.StepFrames(60);
    for (auto _ : state)
        s.world.StepFrames(1);
}
BENCHMARK(BM_FrameWithTwoRestingScreens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
