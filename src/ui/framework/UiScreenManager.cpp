/*
 * Runs the life of the screens in a world: a key is looked up in the catalogue, its template is
 * spawned, and the screen is listed, wired, sorted and shown. When a screen reports the end of its
 * hide, OnScreenHidden unlists and destroys it. One manager per world registers itself in Awake
 * and survives scene changes, along with an input system it creates if none exists. The views
 * catalogue and dialog texts are loaded on first need unless they were set beforehand.
 */
#include "ui/framework/UiScreenManager.h"

#include <algorithm>

#include "platform/assets/AssetDatabase.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiInputSystem.h"
#include "ui/framework/DialogScreenSettings.h"
#include "ui/framework/ModuleScreenKey.h"
#include "ui/framework/ScreenTemplateRegistry.h"
#include "ui/framework/UiEventSystem.h"
#include "ui/framework/ViewsSorter.h"
#include "ui/framework/ViewsStorage.h"

namespace sb {

// The world's slot for its manager: a weak handle, so the registration ends with the manager.
class UiScreenManager::Registration final : public EngineService {
public:
    static Registration& Of(World& world) {
        if (auto* r = world.Service<Registration>()) return *r;
        return world.InstallService(std::make_unique<Registration>());
    }
    UiScreenManager* Live() const {
        UiScreenManager* m = instance.Get();
        // Destruction is deferred, so a manager may still be reachable after it was asked to go.
        // Treating it as gone lets a replacement register in the meantime.
        if (!m || m->IsDestroyPending()) return nullptr;
        // Destroying a parent takes the manager along, so its ancestors are checked too.
        for (const Transform* t = &m->GetTransform(); t; t = t->Parent())
            if (t->Owner().IsDestroyPending()) return nullptr;
        return m;
    }
    Ref<UiScreenManager> instance;
};

UiScreenManager* UiScreenManager::Instance(World& world) {
    // Looks the slot up without installing it, so asking for the manager leaves the world
    // unchanged; the answer is null before any manager has woken.
    auto* r = world.Service<Registration>();
    return r ? r->Live() : nullptr;
}

void UiScreenManager::SetUiCamera(Camera* camera) {
    uiCamera_ = Ref<Camera>(camera);
}
Camera* UiScreenManager::UiCamera() const {
    return uiCamera_.Get();
}

void UiScreenManager::SetViewsStorage(std::shared_ptr<const ViewsStorage> viewsStorage) {
    viewsStorage_ = std::move(viewsStorage);
}

void UiScreenManager::SetDialogPopupSettings(std::shared_ptr<const DialogScreenSettings> settings) {
    dialogPopupSettings_ = std::move(settings);
}

UiInputSystem* UiScreenManager::CreatedEventSystem() const {
    GameObject* go = createdEventSystem_.Get();
    return go ? go->FindInChildren<UiInputSystem>(true) : nullptr;
}

// ---- start-up and shutdown ------------------------------------------------------------------------

void UiScreenManager::Awake() {
    World& world = GetWorld();
    Registration& registration = Registration::Of(world);
    if (UiScreenManager* older = registration.Live(); older && older != this) {
        Log::Info("[Module.Ui] Duplicate UiScreenManager found. Duplicate of singleton has been deleted");
        world.Destroy(Owner());
        // Leaving here keeps the duplicate from re-initialising the shared sorter and input
        // blocker, which would drop the older manager's blocking handlers.
        return;
    }
    registration.instance = Ref<UiScreenManager>(this);
    world.KeepAcrossScenes(Owner());
    // Has to come before UiEventSystem is initialised below, which searches for an input system
    // and warns when there is none.
    if (!world.FindFirst<UiInputSystem>()) CreateEventSystem();
    ViewsSorter::Of(world).Initialize();
    UiEventSystem::Of(world).Initialize();
}

void UiScreenManager::CreateEventSystem() {
    World& world = GetWorld();
    GameObject* go;
    if (eventSystemPrefab_) {
        go = &world.Spawn(*eventSystemPrefab_);
    } else {
        go = &world.CreateObject("EventSystem");
        go->Add<UiInputSystem>();
    }
    createdEventSystem_ = Ref<GameObject>(go);
    // The manager outlives scene changes, so the input system made for it has to as well.
    world.KeepAcrossScenes(*go);
    Log::Warning("[Module.Ui] No EventSystem found on the scene. New EventSystem has been created");
}

void UiScreenManager::OnDestroy() {
    // The handle is set only for an input system this manager created, so one that came with a
    // scene is left alone, and a rejected duplicate destroys nothing here.
    if (GameObject* go = createdEventSystem_.Get()) GetWorld().Destroy(*go);
    createdEventSystem_.Reset();
}

// ---- screens --------------------------------------------------------------------------------------

AnimatedScreen* UiScreenManager::ShowScreen(std::string_view key, std::any data) {
    std::erase_if(activeScreens_, [](const Ref<AnimatedScreen>& r) { return !r; });
    // The old screen goes before the template is looked up, so it is hidden even when the lookup
    // then fails and null is returned.
    if (AnimatedScreen* old = FindActive(key)) {
        old->HideImmediately();
        Log::Warning("[Module.Ui] Trying to show already active AnimatedScreen with type " +
                     std::string(key) + ". The previous has been hidden.");
    }
    TemplatePtr screenTemplate = FindTemplate(key);
    if (!screenTemplate) {
        Log::Warning("[Module.Ui] AnimatedScreen prefab missing for type " + std::string(key));
        return nullptr;
    }
    World& world = GetWorld();
    GameObject& go = world.Spawn(*screenTemplate);
    // The copy stays inactive while it is being listed and given its data.
    go.SetActive(false);
    AnimatedScreen* screen = go.FindInChildren<AnimatedScreen>(true);
    if (!screen) {  // the prototype had one, so only a builder that differs between copies gets here
        Log::Warning("[Module.Ui] The copy of " + screenTemplate->Name() + " has no AnimatedScreen");
        world.Destroy(go);
        return nullptr;
    }
    // Listing and subscribing come before the screen's own code runs, so a hide that ends during
    // the calls below still reaches OnScreenHidden and finds the screen in the list.
    activeScreens_.emplace_back(screen);
    screen->OnHideEnd.Add(*this, [this](AnimatedView& view) { OnScreenHidden(view); });
    // The data goes in before Initialize and Show, so both can rely on it, and the sorter places
    // the view before it starts to show.
    screen->SetData(std::move(data));
    screen->Initialize();
    ViewsSorter::Of(world).OnViewShowed(*screen);
    screen->Show();
    return screen;
}

void UiScreenManager::OnScreenHidden(AnimatedView& view) {
    auto* screen = dynamic_cast<AnimatedScreen*>(&view);
    if (!screen) return;
    // The sorter and the list let go of the screen while it is still intact. Once it has left the
    // list, FindActive no longer returns it, so the same key can be shown again during
    // Deinitialize.
    ViewsSorter::Of(GetWorld()).OnViewHided(*screen);
    std::erase_if(activeScreens_, [&](const Ref<AnimatedScreen>& r) { return !r || r.Get() == screen; });
    screen->Deinitialize();
    GetWorld().Destroy(screen->Owner());
}

void UiScreenManager::HideScreen(std::string_view key, AnimatedView::ViewCallback onHidden) {
    // With no active screen under the key nothing happens, and onHidden is dropped without being
    // called.
    if (AnimatedScreen* screen = FindActive(key)) screen->Hide(std::move(onHidden));
}

void UiScreenManager::HideScreenImmediately(std::string_view key) {
    if (AnimatedScreen* screen = FindActive(key)) screen->HideImmediately();
}

void UiScreenManager::HideAllScreensImmediately(std::span<const std::string_view> exceptKeys) {
    // Hiding a screen removes it from activeScreens_, which would invalidate a loop over that
    // list, so the handles are copied first.
    std::vector<Ref<AnimatedScreen>> snapshot;
    for (const Ref<AnimatedScreen>& r : activeScreens_) {
        AnimatedScreen* s = r.Get();
        if (s && std::find(exceptKeys.begin(), exceptKeys.end(), s->ScreenKey()) == exceptKeys.end())
            snapshot.push_back(r);
    }
    for (const Ref<AnimatedScreen>& r : snapshot) {
        // A screen another one's end took along has left the list already.
        const bool stillActive = std::any_of(activeScreens_.begin(), activeScreens_.end(),
                                             [&](const Ref<AnimatedScreen>& a) { return a.SameAs(r); });
        // The weak handle covers screens destroyed in the meantime, and the list check covers
        // those already hidden but not yet destroyed.
        if (AnimatedScreen* s = r.Get(); s && stillActive) s->HideImmediately();
    }
}

AnimatedScreen* UiScreenManager::ShowDialogScreen(DialogScreenType type) {
    std::any data;
    // Without the asset (its load failed and was logged) the lookup finds nothing and says so.
    const DialogScreenSettings* settings = DialogSettings();
    // The empty temporary is there for the information line FindSettings writes. It has no
    // entries, so the result is null and no pointer into the temporary survives.
    if (const DialogScreenSettings::Data* found =
            settings ? settings->FindSettings(type) : DialogScreenSettings{}.FindSettings(type))
        data = *found;
    // If no texts were found, data stays an empty any and the dialog is still shown.
    return ShowScreen(ModuleScreenKey::Dialog, std::move(data));
}

size_t UiScreenManager::ActiveScreenCount() const {
    // Handles of destroyed screens can linger until the next show or hide cleans the list, so live
    // ones are counted instead of taking its size.
    return static_cast<size_t>(std::count_if(activeScreens_.begin(), activeScreens_.end(),
                                             [](const Ref<AnimatedScreen>& r) { return bool(r); }));
}

AnimatedScreen* UiScreenManager::FindActive(std::string_view key) const {
    for (const Ref<AnimatedScreen>& r : activeScreens_)
        if (AnimatedScreen* s = r.Get(); s && s->ScreenKey() == key) return s;
    return nullptr;
}

// ---- catalogues -----------------------------------------------------------------------------------

TemplatePtr UiScreenManager::FindTemplate(std::string_view key) {
    World& world = GetWorld();
    if (const ViewsStorage* views = Views()) {
        const ScreenTemplateRegistry& registry = ScreenTemplateRegistry::Of(world);
        // Catalogue order decides: the first template whose screen reports the key wins. Broken
        // entries are skipped with a warning, so one bad name doesn't block the screens after it.
        for (const AssetRef& ref : views->animatorScreens) {
            if (ref.Empty()) continue;
            TemplatePtr t = registry.Find(ref.Path());
            if (!t) {
                WarnOnce("[Module.Ui] No screen template is registered under the name " + ref.Path());
                continue;
            }
            // The key is asked of the screen component on the template's prototype, not derived
            // from the template name. For "Screens/Loading" the LoadingScreen answers "Loading",
            // which is what callers pass.
            const AnimatedScreen* prototype = t->PrototypeComponent<AnimatedScreen>(world);
            if (!prototype) {
                WarnOnce("[Module.Ui] Screen template " + ref.Path() + " builds no AnimatedScreen");
                continue;
            }
            if (prototype->ScreenKey() == key) return t;
        }
    }
    Log::Info("[Module.Ui] Prefab with key = " + std::string(key) +
              " not found. Make sure prefab exists in ViewsStorage");
    return nullptr;
}

const ViewsStorage* UiScreenManager::Views() {
    // Loaded once and then kept. If the load yields nothing the pointer stays empty, so the next
    // call tries again.
    if (!viewsStorage_) {
        if (assets_)
            viewsStorage_ = assets_->LoadResource<ViewsStorage>(ViewsStorage::AssetPath);
        else
            WarnOnce("[Module.Ui] No ViewsStorage is set and no assets are given to load " +
                     std::string(ViewsStorage::AssetPath) + " from");
    }
    return viewsStorage_.get();
}

const DialogScreenSettings* UiScreenManager::DialogSettings() {
    // Same scheme as Views: texts set from outside take precedence, and an empty result is retried
    // on the next call.
    if (!dialogPopupSettings_) {
        if (assets_)
            dialogPopupSettings_ =
                assets_->LoadResource<DialogScreenSettings>(DialogScreenSettings::AssetPath);
        else
            WarnOnce("[Module.Ui] No DialogScreenSettings are set and no assets are given to load " +
                     std::string(DialogScreenSettings::AssetPath) + " from");
    }
    return dialogPopupSettings_.get();
}

void UiScreenManager::WarnOnce(const std::string& line) {
    // The full text is the key, so two unregistered templates give one warning each, however often
    // FindTemplate passes them.
    if (warned_.insert(line).second) Log::Warning(line);
}

}  // namespace sb
