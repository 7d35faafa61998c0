// A first-in-first-out queue on one growing buffer: pushing and popping reuse the same slots, so once
// the queue has held its largest count it allocates nothing more (a std::deque frees and allocates
// blocks as the front moves). The idle instances of a pool wait in one.
#pragma once
#include <cstddef>
#include <utility>
#include <vector>

namespace sb {

template <class T>
class RingQueue {
public:
    bool Empty() const { return count_ == 0; }
    size_t Size() const { return count_; }

    void Push(T value) {
        if (count_ == slots_.size()) Grow();
        slots_[(head_ + count_) % slots_.size()] = std::move(value);
        ++count_;
    }
    // Removes and returns the oldest element; only valid when not Empty().
    T Pop() {
        T value = std::exchange(slots_[head_], T{});
        head_ = (head_ + 1) % slots_.size();
        --count_;
        return value;
    }
    // The i-th oldest element (0 is the next to be popped).
    const T& operator[](size_t i) const { return slots_[(head_ + i) % slots_.size()]; }

private:
    void Grow() {
        std::vector<T> bigger(slots_.empty() ? 4 : slots_.size() * 2);
        for (size_t i = 0; i < count_; ++i)
            bigger[i] = std::move(slots_[(head_ + i) % slots_.size()]);
        slots_ = std::move(bigger);
        head_ = 0;
    }

    std::vector<T> slots_;
    size_t head_ = 0;
    size_t count_ = 0;
};

}  // namespace sb
