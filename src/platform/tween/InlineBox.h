// Storage for one polymorphic object inside its owner: objects that fit the buffer are built in place
// (no heap), larger ones fall back to the heap. Tweens keep their value track and their callbacks in
// boxes, so a pooled tween can be set up again without allocating.
#pragma once
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace sb {

template <class Base, std::size_t Size>
class InlineBox {
public:
    InlineBox() = default;
    ~InlineBox() { Reset(); }
    InlineBox(const InlineBox&) = delete;
    InlineBox& operator=(const InlineBox&) = delete;

    // Builds a D (derived from Base) in the box, destroying what was there.
    template <class D, class... A>
    D& Emplace(A&&... args) {
        static_assert(std::is_base_of_v<Base, D>, "the boxed type must derive from the box's base");
        Reset();
        if constexpr (FitsInline<D>()) {
            D* d = new (buffer_) D(std::forward<A>(args)...);
            object_ = d;
            onHeap_ = false;
            return *d;
        } else {
            D* d = new D(std::forward<A>(args)...);
            object_ = d;
            onHeap_ = true;
            return *d;
        }
    }
    void Reset() {
        if (!object_) return;
        Base* o = object_;
        object_ = nullptr;
        if (onHeap_) {
            delete o;
        } else {
            o->~Base();
        }
    }
    Base* Get() const { return object_; }
    Base* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }
    // True when the boxed object did not fit and lives on the heap (diagnostics, tests).
    bool OnHeap() const { return object_ && onHeap_; }

    template <class D>
    static constexpr bool FitsInline() {
        return sizeof(D) <= Size && alignof(D) <= alignof(std::max_align_t);
    }

private:
    static_assert(std::has_virtual_destructor_v<Base>, "boxed bases need a virtual destructor");
    alignas(std::max_align_t) unsigned char buffer_[Size];
    Base* object_ = nullptr;
    bool onHeap_ = false;
};

}  // namespace sb
