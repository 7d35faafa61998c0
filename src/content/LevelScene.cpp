/*
 * Assembles the level scene step by step: the main camera, the screen manager with an overlay
 * camera, the support services, the screen templates, the manager singletons and finally the
 * track. The managers come in as a list of templates, normally from MakeLevelManagerTemplates. The
 * order matters in two places: the main camera must exist before BuildLevelTrack, which poses it
 * and makes it follow the ball, and the screens must be registered before the closing check that
 * looks for the menu template.
 */
#include "content/LevelScene.h"

#include <memory>

#include "content/GameContentService.h"
#include "content/LevelTrack.h"
<<<<<<< HEAD
#include "content/RunStarter.h"
=======
#include "content/MetaScreenTemplates.h"
#include "content/ScreenPictures.h"
>>>>>>> main
#include "content/effects/SupportServices.h"
#include "economy/CoinsManager.h"
#include "economy/SkinCollection.h"
#include "economy/SkinManager.h"
#include "game/SingletonManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/ScoreManager.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "toolkit/SDKEvents.h"
#include "ui/framework/ScreenTemplateRegistry.h"
#include "ui/framework/UiScreenManager.h"

namespace sb {

std::vector<TemplatePtr> MakeLevelManagerTemplates(const GameContentService& content) {
    // The skin manager's template can run long after this call, so it captures a weak reference.
    // That way the template does not keep the database alive by itself; if the database is gone,
    // the manager is still added, but without skins.
    std::weak_ptr<AssetDatabase> assets = content.Assets();
    return {
        MakeTemplate("GameManager", [](GameObject& root) { root.Add<GameManager>(); }),
        MakeTemplate("CoinsManager", [](GameObject& root) { root.Add<CoinsManager>(); }),
        MakeTemplate("ScoreManager", [](GameObject& root) { root.Add<ScoreManager>(); }),
        MakeTemplate("SkinManager",
                     [assets](GameObject& root) {
                         SkinManager& skins = root.Add<SkinManager>();
                         if (auto db = assets.lock())
                             skins.SetSkins(
                                 LoadSkinCollection(*db, AssetRef(std::string(kSkinCollectionAsset))));
                     }),
    };
}

void BuildLevelScene(World& world, const GameContentService& content,
                     const std::vector<TemplatePtr>& managers) {
    GameObject& cameraObject = world.CreateObject("Main Camera");
    // Only a starting pose: BuildLevelTrack moves this camera to its place behind the ball.
    cameraObject.GetTransform().SetLocalPosition({0, 4, -7});
    Camera& camera = cameraObject.Add<Camera>();
    camera.SetMarkedMain(true);

    GameObject& screensObject = world.CreateObject("UiScreenManager");
    UiScreenManager& screens = screensObject.Add<UiScreenManager>();
    screens.SetResources(content.Assets());
    // Created as a child of the manager's object, so the UI camera stays or goes together with it.
    GameObject& uiCameraObject = world.CreateObject("UiCamera", &screensObject.GetTransform());
    Camera& uiCamera = uiCameraObject.Add<Camera>();
    uiCamera.SetRole(CameraRole::Overlay);
    // Clearing depth alone keeps the picture of the main camera underneath, while the screens are
    // not hidden by the depth of the track.
    uiCamera.SetClearMode(CameraClear::DepthOnly);
    // The UI camera draws the screens only: with the scene's meshes in its mask it would draw the
    // track a second time, from where it stands.
    uiCamera.SetCullingMask(0);
    screens.SetUiCamera(&uiCamera);

    AddSupportServices(world, *content.Assets(), content.Effects());
    RegisterMetaScreens(ScreenTemplateRegistry::Of(world), content.Assets());
    InstallScreenPictures(world, content.Assets());

    GameObject& managersObject = world.CreateObject("Managers");
    managersObject.Add<SingletonManager>().singletonPrefabs = managers;

    // Reports the run's level start and finish to the toolkit's analytics.
    world.CreateObject("SDKEvents").Add<SDKEvents>();

    BuildLevelTrack(world, content, camera);

    // Until the main menu exists, a tap on the scene starts the run (by itself on the virtual clock).
    if (!ScreenTemplateRegistry::Of(world).Find(RunStarter::kMenuTemplate))
        world.CreateObject("RunStarter").Add<RunStarter>()._startByItself =
            dynamic_cast<VirtualClock*>(&world.Clock()) != nullptr;
}

}  // namespace sb
