// How the toolkit holds the implementation chosen for a service interface: either an object it made
// and owns, or an engine component that was offered in its place and implements the interface (held
// by a weak handle: once destroyed, the implementation reads as none). ImplementationRef is the
// non-owning view the managers keep; it reads as none once a borrowed component is gone.
#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace sb {

template <class I>
class ImplementationRef {
public:
    ImplementationRef() = default;
    ImplementationRef(I& owned) : plain_(&owned) {}
    static ImplementationRef Borrowed(Ref<Component> object) {
        ImplementationRef r;
        r.object_ = std::move(object);
        r.borrowed_ = true;
        return r;
    }
    I* Get() const {
        if (!borrowed_) return plain_;
        Component* c = object_.Get();
        return c ? dynamic_cast<I*>(c) : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }

private:
    I* plain_ = nullptr;
    Ref<Component> object_;
    bool borrowed_ = false;
};

template <class I>
class Implementation {
public:
    Implementation() = default;
    explicit Implementation(std::unique_ptr<I> owned) : owned_(std::move(owned)) {}
    // `object` must implement I (the factory checks before it borrows).
    static Implementation Borrow(Component& object) {
        Implementation i;
        i.object_ = Ref<Component>(&object);
        i.borrowed_ = true;
        return i;
    }

    I* Get() const {
        if (!borrowed_) return owned_.get();
        Component* c = object_.Get();
        return c ? dynamic_cast<I*>(c) : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsBorrowed() const { return borrowed_; }

    // A view of the same object through another of its interfaces (none when it has not that one).
    template <class J>
    ImplementationRef<J> As() const {
        if (borrowed_) return ImplementationRef<J>::Borrowed(object_);
        if (J* j = dynamic_cast<J*>(owned_.get())) return ImplementationRef<J>(*j);
        return {};
    }

private:
    std::unique_ptr<I> owned_;
    Ref<Component> object_;
    bool borrowed_ = false;
};

}  // namespace sb
