/*
 * Builds the start-up scene: a camera with a plain background, the levels system with its two
 * catalogues, and a canvas showing the progress. The levels system is filled first, because the
 * LoadScreen component added at the end reads from it and writes to the bar and the label. These
 * links are plain pointers between objects of the same world, so the objects have to live equally
 * long.
 */
#include "content/LoaderScene.h"

#include "content/GameContentService.h"
#include "levels/LevelsSystem.h"
#include "levels/LoadScreen.h"
#include "levels/PlayerCatalogue.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiFactory.h"

namespace sb {
namespace {

constexpr Color kBackdrop{0.07f, 0.08f, 0.14f, 1};
constexpr Color kBarTrack{1, 1, 1, 0.15f};
constexpr Color kBarFill{0.36f, 0.78f, 1.0f, 1};

// Never throws the problem at the caller: a failed load is logged and becomes null, which is
// passed on to the levels system as it is.
std::shared_ptr<const LevelsCollection> LoadCatalogue(AssetDatabase& assets) {
    auto loaded = assets.Load<LevelsCollection>(AssetRef(std::string(kLevelsCollectionAsset)));
    if (loaded) return loaded.Value();
    // The levels system then finds an empty catalogue and stops start-up with its own message.
    Log::Error(loaded.Error().Message());
    return nullptr;
}

}  // namespace

void BuildLoaderScene(World& world, const GameContentService& content) {
    GameObject& cameraObject = world.CreateObject("Loader Camera");
    Camera& camera = cameraObject.Add<Camera>();
    camera.SetMarkedMain(true);
    camera.SetClearMode(CameraClear::SolidColor);
    camera.SetBackgroundColor(kBackdrop);

    GameObject& levelsObject = world.CreateObject("LevelsSystem");
    LevelsSystem& levels = levelsObject.Add<LevelsSystem>();
    levels.SetAssets(content.Assets());
    levels.SetLevelsCollection(LoadCatalogue(*content.Assets()));
    levels.SetPlayerCollection(PlayerCatalogue::Load(*content.Assets()));

    Canvas& canvas = MakeCanvas(world, "LoadScreen", 100);
    Transform* root = &canvas.GetTransform();
    // Twice the reference height, so the backdrop still covers the canvas on screens taller than
    // the reference.
    MakeImage(world, "Backdrop", root, {0, 0}, {Canvas::kReferenceWidth, Canvas::kReferenceHeight * 2},
              kBackdrop);
    MakeLabel(world, "Title", root, "SKYBEAT", 120, {0, 260}, {900, 180});
    MakeImage(world, "ProgressTrack", root, {0, -320}, {720, 36}, kBarTrack);
    // The bar has the same place and size as the track behind it. Progress changes the filled part
    // and not the width, so the two edges stay aligned; at half way, 360 of the 720 units are
    // filled.
    Image& bar = MakeImage(world, "ProgressBar", root, {0, -320}, {720, 36}, kBarFill);
    bar.SetFillMethod(FillMethod::Horizontal);
    bar.SetFillOrigin(0);
    Label& percent = MakeLabel(world, "ProgressText", root, "0%", 48, {0, -400}, {400, 80});

    LoadScreen& screen = canvas.Owner().Add<LoadScreen>();
    screen.SetLevelsSystem(&levels);
    screen.SetProgressImage(&bar);
    screen.SetProgressText(&percent);
}

}  // namespace sb
