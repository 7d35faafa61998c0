/*
 * Keeps the shown views in one list per world, oldest first, and renumbers the whole list on each
 * add and remove. A view's order and depth follow from its place alone, so no earlier rank has to
 * be remembered.
 */
#include "ui/framework/ViewsSorter.h"

#include "platform/core/Log.h"

namespace sb {

ViewsSorter& ViewsSorter::Of(World& world) {
    if (auto* s = world.Service<ViewsSorter>()) return *s;
    return world.InstallService(std::make_unique<ViewsSorter>());
}

void ViewsSorter::Initialize() {
    views_.clear();
}

void ViewsSorter::OnViewShowed(ISortableView& view) {
    auto* object = dynamic_cast<Object*>(&view);
    if (!object) {
        Log::Warning("[Module.Ui] A sortable view must be an engine object; it was not sorted");
        return;
    }
    views_.push_back(Entry{Ref<Object>(object), &view});
    SortViews();
}

void ViewsSorter::OnViewHided(ISortableView& view) {
    std::erase_if(views_, [&](const Entry& e) { return !e.life || e.view == &view; });
    SortViews();
}

void ViewsSorter::SortViews() {
    // Dead entries must go first, because the loop below follows raw view pointers.
    std::erase_if(views_, [](const Entry& e) { return !e.life; });
    for (size_t i = 0; i < views_.size(); ++i) {
        ISortableView& v = *views_[i].view;
        // Counting from 1, the third view gets order 30 and depth -30.
        const int position = static_cast<int>(i) + 1;
        v.SetSortingOrder(GetSortingOrder(position));
        v.SetPositionZ(GetPositionZ(position));
        v.ApplySortableSettings();
    }
}

size_t ViewsSorter::Count() const {
    size_t n = 0;
    for (const Entry& e : views_)
        n += e.life ? 1 : 0;
    return n;
}

}  // namespace sb
