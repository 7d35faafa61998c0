// What the views sorter needs from a view it keeps in draw order: a sorting order and a depth it
// assigns, and the call that applies both to the view's canvas and position.
#pragma once
#include <cstdint>

namespace sb {

// The kind of a sortable view (kept for the views that declare it; the sorter treats all alike).
enum class SortableViewType : int32_t { None = 0, Screen = 1, TransitionView = 2 };

class ISortableView {
public:
    virtual ~ISortableView() = default;
    virtual SortableViewType SortableType() const = 0;
    virtual int SortingOrder() const = 0;
    virtual void SetSortingOrder(int order) = 0;
    virtual float PositionZ() const = 0;
    virtual void SetPositionZ(float z) = 0;
    // Writes the sorting order to the view's canvas and the depth to its world position.
    virtual void ApplySortableSettings() = 0;
};

}  // namespace sb
