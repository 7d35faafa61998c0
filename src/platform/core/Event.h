// Multicast event lists: listeners run in the order they were added; adding or removing while the event
// is being raised is safe (a listener added during a raise runs from the next raise on, one removed during
// a raise is not called); raising with no listener does nothing. A listener bound to an object is dropped
// once that object is destroyed and never called again.
#pragma once
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Counters.h"
#include "platform/core/Object.h"

namespace sb {

using ListenerToken = uint64_t;

template <class... Args>
class Event {
public:
    using Fn = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() { Clear(); }

    // A free listener; remove it with the returned token.
    ListenerToken Add(Fn fn) { return Push(std::move(fn), nullptr, Key{}); }

    // A listener owned by `owner`: dropped when the owner is destroyed.
    ListenerToken Add(const Object& owner, Fn fn) { return Push(std::move(fn), owner.Life(), Key{}); }

    // A member function of an object; (object, method) pairs compare equal, so Remove(owner, method)
    // takes one registration back (the most recent one) even when it was added twice.
    template <class T>
    ListenerToken Add(T& owner, void (T::*method)(Args...)) {
        T* self = &owner;
        return Push([self, method](Args... a) { (self->*method)(a...); },
                    static_cast<const Object&>(owner).Life(), MakeKey(self, method));
    }

    bool Remove(ListenerToken token) {
        for (auto& l : listeners_)
            if (l->token == token && !l->removed) return Drop(*l), CompactIfIdle(), true;
        return false;
    }

    template <class T>
    bool Remove(T& owner, void (T::*method)(Args...)) {
        Key k = MakeKey(&owner, method);
        for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it)
            if (!(*it)->removed && (*it)->key.set && (*it)->key == k)
                return Drop(**it), CompactIfIdle(), true;
        return false;
    }

    void Clear() {
        for (auto& l : listeners_)
            if (!l->removed) Drop(*l);
        CompactIfIdle();
    }

    // Listeners that are registered and whose owner (if any) is alive.
    size_t ListenerCount() const {
        size_t n = 0;
        for (const auto& l : listeners_)
            n += !l->removed && (!l->owner || l->owner->alive);
        return n;
    }

    void Raise(Args... args) {
        const size_t count = listeners_.size();
        ++raising_;
        for (size_t i = 0; i < count; ++i) {
            // Listeners are heap nodes and a dropped listener keeps its function until the raise ends,
            // so a listener may add or remove listeners (itself included) while it runs.
            Listener& l = *listeners_[i];
            if (l.removed) continue;
            if (l.owner && !l.owner->alive) {
                Drop(l);
                continue;
            }
            l.fn(args...);
        }
        if (--raising_ == 0 && dirty_) Compact();
    }
    void operator()(Args... args) { Raise(args...); }

private:
    struct Key {
        bool set = false;
        const void* object = nullptr;
        unsigned char method[16] = {};
        bool operator==(const Key& o) const {
            return set == o.set && object == o.object && std::memcmp(method, o.method, sizeof method) == 0;
        }
    };
    struct Listener {
        ListenerToken token;
        Fn fn;
        Lifeline* owner;
        Key key;
        bool removed = false;
    };

    template <class T, class M>
    static Key MakeKey(T* self, M method) {
        static_assert(sizeof(M) <= sizeof(Key::method), "method pointer too large");
        Key k;
        k.set = true;
        k.object = self;
        std::memcpy(k.method, &method, sizeof(M));
        return k;
    }

    ListenerToken Push(Fn fn, Lifeline* owner, Key key) {
        Lifeline::Retain(owner);
        listeners_.push_back(std::make_unique<Listener>(Listener{nextToken_, std::move(fn), owner, key}));
        EventListenerCount::Value().fetch_add(1, std::memory_order_relaxed);
        return nextToken_++;
    }

    bool Drop(Listener& l) {
        l.removed = true;
        Lifeline::Release(l.owner);
        l.owner = nullptr;
        EventListenerCount::Value().fetch_sub(1, std::memory_order_relaxed);
        dirty_ = true;
        return true;
    }

    void CompactIfIdle() {
        if (raising_ == 0 && dirty_) Compact();
    }
    void Compact() {
        std::erase_if(listeners_, [](const std::unique_ptr<Listener>& l) { return l->removed; });
        dirty_ = false;
    }

    std::vector<std::unique_ptr<Listener>> listeners_;
    ListenerToken nextToken_ = 1;
    int raising_ = 0;
    bool dirty_ = false;
};

}  // namespace sb
