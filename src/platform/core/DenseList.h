// A contiguous list of live members that the frame walks without allocating: each member keeps its slot
// index, so joining is a push and leaving a swap with the last entry (the order of the others may change,
// deterministically). Members join on enable and always leave on disable, which the engine calls before a
// component is freed (even when destroy callbacks add or enable components: nothing on a dying object is
// enabled again), so an entry never outlives its member.
#pragma once
#include <span>
#include <vector>

namespace sb {

template <class T>
class DenseList {
public:
    void Add(T& item, int& slot) {
        if (slot >= 0) return;
        slot = static_cast<int>(items_.size());
        items_.push_back(&item);
        slots_.push_back(&slot);
    }
    void Remove(int& slot) {
        if (slot < 0 || static_cast<size_t>(slot) >= items_.size()) return;
        const size_t last = items_.size() - 1;
        const size_t at = static_cast<size_t>(slot);
        if (at != last) {
            items_[at] = items_[last];
            slots_[at] = slots_[last];
            *slots_[at] = slot;
        }
        items_.pop_back();
        slots_.pop_back();
        slot = -1;
    }
    std::span<T* const> Items() const { return items_; }
    size_t Size() const { return items_.size(); }
    bool Empty() const { return items_.empty(); }

private:
    std::vector<T*> items_;
    std::vector<int*> slots_;  // where each member keeps its index
};

}  // namespace sb
