// Base of everything the scene holds (objects and components): a unique id, a name and the lifeline
// that weak handles (Ref<T>) watch.
#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Ref.h"

namespace sb {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint64_t Id() const { return id_; }
    Lifeline* Life() const { return life_; }

private:
    Lifeline* life_;
    uint64_t id_;
};

template <class T>
Ref<T>::Ref(T* target) : life_(target ? static_cast<const Object*>(target)->Life() : nullptr), ptr_(target) {
    Lifeline::Retain(life_);
}

template <class T>
Ref<T> MakeRef(T& t) {
    return Ref<T>(&t);
}

}  // namespace sb
