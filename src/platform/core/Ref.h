// Weak handles between engine objects. Every object owns a small lifeline block; a Ref<T> shares it and
// reads as empty once the object is destroyed, so a stale reference can never reach freed memory.
// Refs are main-thread only (the refcount is not atomic): worker threads never hold them.
#pragma once
#include <cstdint>
#include <type_traits>
#include <utility>

namespace sb {

class Object;

struct Lifeline {
    bool alive = true;
    uint32_t refs = 1;  // the owning object holds one
    static void Retain(Lifeline* l) {
        if (l) ++l->refs;
    }
    static void Release(Lifeline* l) {
        if (l && --l->refs == 0) delete l;
    }
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target);  // defined in Object.h (needs the complete Object type)
    Ref(T& target) : Ref(&target) {}
    Ref(const Ref& o) : life_(o.life_), ptr_(o.ptr_) { Lifeline::Retain(life_); }
    Ref(Ref&& o) noexcept : life_(std::exchange(o.life_, nullptr)), ptr_(std::exchange(o.ptr_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : life_(o.life_), ptr_(o.ptr_) {
        Lifeline::Retain(life_);
    }
    ~Ref() { Lifeline::Release(life_); }
    Ref& operator=(const Ref& o) {
        if (this != &o) {
            Lifeline::Retain(o.life_);
            Lifeline::Release(life_);
            life_ = o.life_;
            ptr_ = o.ptr_;
        }
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        if (this != &o) {
            Lifeline::Release(life_);
            life_ = std::exchange(o.life_, nullptr);
            ptr_ = std::exchange(o.ptr_, nullptr);
        }
        return *this;
    }

    // The target, or nullptr once it is destroyed (or if the handle was never set).
    T* Get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    void Reset() {
        Lifeline::Release(life_);
        life_ = nullptr;
        ptr_ = nullptr;
    }
    // Two handles name the same object (alive or not).
    bool SameAs(const Ref& o) const { return life_ == o.life_; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    const Lifeline* Life() const { return life_; }

private:
    template <class U>
    friend class Ref;
    Lifeline* life_ = nullptr;
    T* ptr_ = nullptr;
};

}  // namespace sb
