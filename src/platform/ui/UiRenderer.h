// Builds the UI's draw lists for a backend: lays the canvases out for the screen, then writes one
// UiDrawList per enabled canvas in drawing order (see UiSystem::SortedCanvases), each graphic in
// hierarchy order (parents before children, earlier siblings first) with the group alphas applied.
// Buffers of the given lists are reused, so a steady screen builds without allocating. The backend
// then resolves the lists' texture ids through UiSystem::Textures().
#pragma once
#include <vector>

#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiSystem.h"

namespace sb {

class World;

class UiRenderer {
public:
    explicit UiRenderer(UiSystem& ui) : ui_(ui) {}

    // Fills `lists` (resized to the number of canvases drawn).
    void Build(int screenWidth, int screenHeight, std::vector<UiDrawList>& lists);

    // The world's UI renderer in one call.
    static void BuildDrawLists(World& world, int screenWidth, int screenHeight,
                               std::vector<UiDrawList>& lists);

private:
    UiSystem& ui_;
    std::vector<Canvas*> canvases_;
    std::vector<UiItem> items_;
};

}  // namespace sb
