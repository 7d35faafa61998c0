// A headless world with a screen manager for the screen framework's tests: a 1080 x 1920 screen, an
// input event system, a UI camera, and test screens "A", "B", "C" (or the keys asked for) registered as
// templates "Test/<key>" in a catalogue that also lists the module's own "Dialog" and "Loading".
// Test screens write what happens to them into the scene's journal ("A:data", "A:show-end", ...).
#pragma once
#include <algorithm>
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/UiInputSystem.h"
#include "platform/ui/UiSystem.h"
#include "ui/framework/AnimatedScreen.h"
#include "ui/framework/ModuleScreenTemplates.h"
#include "ui/framework/ScreenTemplateParts.h"
#include "ui/framework/ScreenTemplateRegistry.h"
#include "ui/framework/UiEventSystem.h"
#include "ui/framework/UiScreenManager.h"
#include "ui/framework/ViewsStorage.h"

namespace sb::test {

struct ScreenJournal {
    std::vector<std::string> lines;
    int Count(const std::string& line) const { return int(std::count(lines.begin(), lines.end(), line)); }
};

class TestScreen : public AnimatedScreen {
public:
    TestScreen(std::string key, ScreenJournal* journal) : key_(std::move(key)), journal_(journal) {}
    std::string_view ScreenKey() const override { return key_; }
    std::string_view TypeName() const override { return "TestScreen"; }
    bool activeWhenDataSet = true;

protected:
    void Awake() override {
        OnShowBegin.Add(*this, [this](AnimatedView&) { Note("show-begin"); });
        OnShowEnd.Add(*this, [this](AnimatedView&) { Note("show-end"); });
        OnHideBegin.Add(*this, [this](AnimatedView&) { Note("hide-begin"); });
        OnHideEnd.Add(*this, [this](AnimatedView&) { Note("hide-end"); });
    }
    void OnDataSet(const std::any&) override {
        activeWhenDataSet = Owner().ActiveSelf();
        Note("data");
    }
    void InitializeButtons() override { Note("buttons"); }
    void DeinitializeButtons() override { Note("unbuttons"); }

private:
    void Note(const char* what) { journal_->lines.push_back(key_ + ":" + what); }
    std::string key_;
    ScreenJournal* journal_;
};

// Another screen class, for the typed lookups.
class OtherScreen final : public TestScreen {
public:
    using TestScreen::TestScreen;
    std::string_view TypeName() const override { return "OtherScreen"; }
};

class ScreenTestScene {
public:
    struct Options {
        std::vector<std::string> keys{"A", "B", "C"};
        bool eventSystem = true;
        bool manager = true;
    };
    ScreenTestScene() : ScreenTestScene(Options{}) {}
    explicit ScreenTestScene(Options options) {
        world.Input().SetScreen(1080, 1920);
        UiSystem::Of(world).Fonts().SetFontsFolder(std::string(SKYBEAT_TEST_ASSETS) + "/fonts");
        if (options.eventSystem) eventSystem = &world.CreateObject("EventSystem").Add<UiInputSystem>();
        camera = Ref<Camera>(world.CreateObject("UiCamera").Add<Camera>());
        views = std::make_shared<ViewsStorage>();
        for (const std::string& key : options.keys)
            AddTestScreen<TestScreen>(key);
        views->animatorScreens.emplace_back(std::string(ModuleScreenTemplates::kDialog));
        views->animatorScreens.emplace_back(std::string(ModuleScreenTemplates::kLoading));
        if (options.manager) manager = &AddManager(world.CreateObject("UiScreenManager"));
        world.StepFrames(1);
    }

    // Registers a screen of class T with that key and lists it in the catalogue.
    template <class T>
    void AddTestScreen(const std::string& key) {
        ScreenJournal* j = &journal;
        ScreenTemplateRegistry::Of(world).Register("Test/" + key, [key, j](GameObject& root) {
            BuildScreenRoot(root);
            root.Add<T>(key, j);
        });
        views->animatorScreens.emplace_back("Test/" + key);
    }

    // A manager configured before it wakes.
    UiScreenManager& AddManager(GameObject& go) {
        World::BuildScope scope(world);
        UiScreenManager& m = go.Add<UiScreenManager>();
        m.SetViewsStorage(views);
        m.SetUiCamera(camera.Get());
        return m;
    }

    Ref<AnimatedScreen> Show(const std::string& key, std::any data = {}) {
        return Ref<AnimatedScreen>(manager->ShowScreen(key, std::move(data)));
    }
    // Long enough for any show or hide of the default controller to finish.
    void Settle() { world.StepFrames(40); }
    size_t Blocks() { return UiEventSystem::Of(world).HandlerCount(); }
    bool InputOn() const { return eventSystem && eventSystem->Enabled(); }

    ScreenJournal journal;
    LogCapture log;  // before the world: teardown still logs
    World world;
    UiInputSystem* eventSystem = nullptr;
    Ref<Camera> camera;  // a scene load may take it
    std::shared_ptr<ViewsStorage> views;
    UiScreenManager* manager = nullptr;
};

}  // namespace sb::test
