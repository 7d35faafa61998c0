// The draw order of the shown views of a world: views in the order they were shown, the most recent
// drawn on top. After every add and remove the list drops views that no longer exist and gives the view
// at 1-based position i the sorting order i x OrderOffset and the depth i x OffsetZ x OffsetZDirection,
// so positions close up when a view goes away. A world service (Of(world)); views are held by weak
// handle, never past their destruction.
#pragma once
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "ui/framework/ISortableView.h"

namespace sb {

class ViewsSorter final : public EngineService {
public:
    static constexpr float OffsetZ = 10.0f;
    static constexpr int OrderOffset = 10;
    static constexpr int OffsetZDirection = -1;

    // The world's sorter, installed on first use.
    static ViewsSorter& Of(World& world);

    // Starts over with an empty list (the screen manager's start-up).
    void Initialize();
    // Appends the view (an engine object implementing ISortableView) and re-sorts. A view that is no
    // engine object cannot be watched for destruction and is refused (logged).
    void OnViewShowed(ISortableView& view);
    // Removes the view (every occurrence) and re-sorts.
    void OnViewHided(ISortableView& view);
    void SortViews();

    static int GetSortingOrder(int index) { return index * OrderOffset; }
    static float GetPositionZ(int index) { return float(index) * OffsetZ * float(OffsetZDirection); }

    // How many live views are sorted.
    size_t Count() const;

private:
    struct Entry {
        Ref<Object> life;  // the view as an engine object: empty once it is destroyed
        ISortableView* view;
    };
    std::vector<Entry> views_;
};

}  // namespace sb
