/*
 * Turns the world's enabled canvases into draw lists. Layout is refreshed first, because the
 * transforms and screen matrices read later depend on it; then the canvases are sorted, and each
 * one's collected items draw themselves into its list through a UiMeshWriter. The canvas and item
 * vectors are members so that their storage is reused between builds.
 */
#include "platform/ui/UiRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace sb {

void UiRenderer::Build(int screenWidth, int screenHeight, std::vector<UiDrawList>& lists) {
    ui_.RefreshLayout(screenWidth, screenHeight);
    ui_.Textures().ReleaseUnused();
    ui_.SortedCanvases(canvases_);
    lists.resize(canvases_.size());
    for (size_t i = 0; i < canvases_.size(); ++i) {
        Canvas& canvas = *canvases_[i];
        // Render mode, camera, plane distance and scale come from the root canvas; a nested canvas
        // supplies its own sorting order.
        const Canvas& root = canvas.RootCanvas();
        UiDrawList& list = lists[i];
        list.Clear();
        list.sortingOrder = canvas.SortingOrder();
        list.cameraSpace = root.RenderMode() == CanvasRenderMode::CameraSpace;
        if (list.cameraSpace) {
            if (list.camera.Get() != root.GetCamera()) list.camera = Ref<Camera>(root.GetCamera());
        } else if (list.camera.Life()) {
            list.camera.Reset();
        }
        list.planeDistance = root.PlaneDistance();
        list.pixelRect = root.PixelRect();
        const Matrix4 toScreen = canvas.WorldToScreen();
        const float scale = root.ScaleFactor();
        ui_.CollectItems(canvas, items_);
        UiMeshWriter writer(list, toScreen);
        for (const UiItem& item : items_) {
            Graphic& g = *item.graphic;
            const Matrix4& local = g.GetTransform().LocalToWorld();
            writer.SetTransform(toScreen * local);
            writer.SetClip(item.clipped, item.clip);
            // The object's own scale, taken from one axis of its matrix, is multiplied by the
            // canvas scale: 2 times 1.5 gives 3.
            const float lossy = Vector3{local.m[0], local.m[1], local.m[2]}.Length();
            UiDrawContext ctx{ui_, item.alpha, scale * lossy};
            g.Draw(writer, ctx);
        }
    }
}

void UiRenderer::BuildDrawLists(World& world, int screenWidth, int screenHeight,
                                std::vector<UiDrawList>& lists) {
    UiSystem::Of(world).Renderer().Build(screenWidth, screenHeight, lists);
}

}  // namespace sb
