// The screen manager of the UI module: shows and hides full-screen views (AnimatedScreen) by key.
// Each ShowScreen copies the screen's template from the screen catalogue (ViewsStorage, whose names
// the world's ScreenTemplateRegistry resolves), hands it its data, initialises it, sorts it on top of
// the screens already shown and plays its show; the screen object lives until its hide ends, when it
// leaves the sorter and the list of active screens, is deinitialised and destroyed. Showing a key that
// is already active ends the old screen at once first.
//
// One manager per world, the older one winning: a second manager logs and destroys its own object.
// The manager survives scene loads; at start-up it copies the event-system template when the scene has
// no input event system, and starts the world's views sorter and input blocker afresh. The screen
// catalogue and the dialog texts may be left unset: they are then loaded from the built-in resources
// (Module.Ui/ViewsStorage, Module.Ui/DialogScreenSettings) on first use. Main thread only.
#pragma once
#include <any>
#include <initializer_list>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "ui/framework/AnimatedScreen.h"
#include "ui/framework/DialogScreenType.h"

namespace sb {

class AssetDatabase;
class Camera;
class DialogScreenSettings;
class UiInputSystem;
class ViewsStorage;

class UiScreenManager final : public Component {
public:
    // The registered manager of `world`, or nullptr when there is none (or it is being destroyed).
    static UiScreenManager* Instance(World& world);

    // ---- scene configuration (before the manager wakes, or at least before the first show) ----
    // Copied when the scene has no input event system (a plain one is made when this is unset).
    void SetEventSystemPrefab(TemplatePtr eventSystemPrefab) {
        eventSystemPrefab_ = std::move(eventSystemPrefab);
    }
    void SetUiCamera(Camera* camera);
    // The camera every screen's canvas renders with (nullptr: the whole screen).
    Camera* UiCamera() const;
    void SetViewsStorage(std::shared_ptr<const ViewsStorage> viewsStorage);
    void SetDialogPopupSettings(std::shared_ptr<const DialogScreenSettings> settings);
    // Where the built-in resources are loaded from when the two assets above are unset.
    void SetResources(std::shared_ptr<AssetDatabase> assets) { assets_ = std::move(assets); }

    // ---- screens ----
    // Creates and shows the screen of `key` with `data`. Returns the new screen (valid this frame; keep
    // a Ref beyond it), or nullptr when no template has the key.
    AnimatedScreen* ShowScreen(std::string_view key, std::any data = {});
    // Plays the hide of the active screen of `key`; `onHidden` (may be empty) runs once when the hide
    // has ended. Nothing happens, and `onHidden` never runs, when no screen of that key is active.
    void HideScreen(std::string_view key, AnimatedView::ViewCallback onHidden = nullptr);
    // Ends the active screen of `key` at once, without animation.
    void HideScreenImmediately(std::string_view key);
    // Ends at once every active screen whose key is not in `exceptKeys` (empty: all), in show order.
    void HideAllScreensImmediately(std::span<const std::string_view> exceptKeys);
    void HideAllScreensImmediately(std::initializer_list<std::string_view> exceptKeys = {}) {
        HideAllScreensImmediately(std::span<const std::string_view>(exceptKeys.begin(), exceptKeys.size()));
    }
    bool IsScreenActive(std::string_view key) const { return FindActive(key) != nullptr; }
    // The first active screen (in show order) whose key is `key`, as a T; nullptr when there is none,
    // or (with an error line) when it is of another class.
    template <class T>
    T* GetActiveScreen(std::string_view key) const;
    // The first active screen (in show order) that is a T, or nullptr.
    template <class T>
    T* GetActiveScreen() const;
    // Shows the "Dialog" screen with the texts configured for `type`.
    AnimatedScreen* ShowDialogScreen(DialogScreenType type);

    size_t ActiveScreenCount() const;
    // The event system this manager created at start-up, if any.
    UiInputSystem* CreatedEventSystem() const;

    std::string_view TypeName() const override { return "UiScreenManager"; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    class Registration;
    AnimatedScreen* FindActive(std::string_view key) const;
    TemplatePtr FindTemplate(std::string_view key);
    const ViewsStorage* Views();
    const DialogScreenSettings* DialogSettings();
    void OnScreenHidden(AnimatedView& view);
    void CreateEventSystem();
    void WarnOnce(const std::string& line);

    TemplatePtr eventSystemPrefab_;
    Ref<Camera> uiCamera_;
    std::shared_ptr<const ViewsStorage> viewsStorage_;
    std::shared_ptr<const DialogScreenSettings> dialogPopupSettings_;
    std::shared_ptr<AssetDatabase> assets_;
    Ref<GameObject> createdEventSystem_;
    std::vector<Ref<AnimatedScreen>> activeScreens_;  // show order
    std::set<std::string, std::less<>> warned_;       // catalogue problems already reported
};

template <class T>
T* UiScreenManager::GetActiveScreen(std::string_view key) const {
    AnimatedScreen* screen = FindActive(key);
    if (!screen) return nullptr;
    T* typed = dynamic_cast<T*>(screen);
    if (!typed)
        Log::Error("[Module.Ui] The active screen with key = " + std::string(key) + " is a " +
                   std::string(screen->TypeName()) + ", not of the class asked for");
    return typed;
}

template <class T>
T* UiScreenManager::GetActiveScreen() const {
    for (const Ref<AnimatedScreen>& r : activeScreens_)
        if (T* typed = dynamic_cast<T*>(r.Get())) return typed;
    return nullptr;
}

}  // namespace sb
