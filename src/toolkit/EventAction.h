// A listener or connection callback of the toolkit's event bus, with an identity so that a listener
// can be taken back by an equal callback:
//   - a member function bound to its receiver (Bind): equal to every other binding of the same
//     receiver and method, like a delegate;
//   - a free callback (a lambda): copies of one compare equal, two separately made ones never do.
// A receiver that is an engine Object is held by a weak handle: once it is destroyed the callback is
// dead, the bus skips it and drops it. An empty EventAction is "none".
//
// The two families of the bus use TwoArgAction (label, payload) and ThreeArgAction (label, payload 1,
// payload 2); payloads are untyped (text, an integer, a record handed over by an SDK).
#pragma once
#include <any>
#include <atomic>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <utility>

#include "platform/core/Object.h"

namespace sb {

template <class... Args>
class EventAction {
public:
    using Fn = std::function<void(Args...)>;

    EventAction() = default;
    // A free callback with an identity of its own.
    explicit EventAction(Fn fn) : fn_(std::move(fn)) {
        if (fn_) key_.serial = NextSerial();
    }
    // A free callback owned by an engine object: dead once `owner` is destroyed.
    EventAction(const Object& owner, Fn fn) : EventAction(std::move(fn)) { SetOwner(owner); }

    // `method` of `receiver`; equal to any other Bind of the same pair.
    template <class T>
    static EventAction Bind(T& receiver, void (T::*method)(Args...)) {
        static_assert(sizeof(method) <= sizeof(Key::method), "method pointer too large");
        EventAction a;
        T* self = &receiver;
        a.fn_ = [self, method](Args... args) { (self->*method)(std::forward<Args>(args)...); };
        a.key_.object = self;
        std::memcpy(a.key_.method, &method, sizeof(method));
        if constexpr (std::derived_from<T, Object>) a.SetOwner(receiver);
        return a;
    }

    explicit operator bool() const { return static_cast<bool>(fn_); }
    // False once an owning engine object is gone (or for none).
    bool IsAlive() const { return fn_ && (!owned_ || owner_.IsAlive()); }

    // Calls the callback when it is alive; a dead or empty one does nothing.
    void operator()(Args... args) const {
        if (IsAlive()) fn_(std::forward<Args>(args)...);
    }

    bool operator==(const EventAction& o) const {
        return static_cast<bool>(fn_) == static_cast<bool>(o.fn_) && key_ == o.key_;
    }

private:
    struct Key {
        std::uint64_t serial = 0;  // free callbacks
        const void* object = nullptr;
        unsigned char method[16] = {};
        bool operator==(const Key& o) const {
            return serial == o.serial && object == o.object &&
                   std::memcmp(method, o.method, sizeof method) == 0;
        }
    };

    static std::uint64_t NextSerial() {
        static std::atomic<std::uint64_t> next{1};
        return next.fetch_add(1, std::memory_order_relaxed);
    }
    void SetOwner(const Object& owner) {
        owner_ = Ref<const Object>(&owner);
        owned_ = true;
    }

    Fn fn_;
    Key key_;
    Ref<const Object> owner_;
    bool owned_ = false;
};

// Listener of a two-argument event: (label, payload).
using TwoArgAction = EventAction<const std::string&, const std::any&>;
// Listener of a three-argument event: (label, payload 1, payload 2).
using ThreeArgAction = EventAction<const std::string&, const std::any&, const std::any&>;

}  // namespace sb
