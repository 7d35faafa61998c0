// The outcome of a load: the value, or the AssetError that explains why there is none. Loaders return
// it instead of throwing, so a malformed asset can never unwind through the game.
#pragma once
#include <cassert>
#include <utility>
#include <variant>

#include "platform/assets/AssetError.h"

namespace sb {

template <class T>
class LoadResult {
public:
    LoadResult(T value) : v_(std::in_place_index<0>, std::move(value)) {}
    LoadResult(AssetError error) : v_(std::in_place_index<1>, std::move(error)) {}

    bool Ok() const { return v_.index() == 0; }
    explicit operator bool() const { return Ok(); }

    // The value; only valid when Ok().
    T& Value() & {
        assert(Ok());
        return std::get<0>(v_);
    }
    const T& Value() const& {
        assert(Ok());
        return std::get<0>(v_);
    }
    T&& Value() && {
        assert(Ok());
        return std::get<0>(std::move(v_));
    }
    T* operator->() { return &Value(); }
    const T* operator->() const { return &Value(); }

    // The error; only valid when !Ok().
    const AssetError& Error() const {
        assert(!Ok());
        return std::get<1>(v_);
    }

    T ValueOr(T fallback) const& { return Ok() ? std::get<0>(v_) : std::move(fallback); }

private:
    std::variant<T, AssetError> v_;
};

}  // namespace sb
