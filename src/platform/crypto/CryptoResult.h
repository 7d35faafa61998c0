// The outcome of a decoding or cipher operation: either a value or a readable error text. Errors never
// carry key material or plaintext, so they are safe to log.
#pragma once
#include <optional>
#include <string>
#include <utility>

namespace sb {

template <class T>
class CryptoResult {
public:
    static CryptoResult Success(T value) {
        CryptoResult r;
        r.value_ = std::move(value);
        return r;
    }
    static CryptoResult Failure(std::string error) {
        CryptoResult r;
        r.error_ = std::move(error);
        return r;
    }

    bool Ok() const { return value_.has_value(); }
    explicit operator bool() const { return Ok(); }

    // Only meaningful when Ok(); reading the value of a failure is a programming error.
    const T& Value() const& { return *value_; }
    T& Value() & { return *value_; }
    T&& Value() && { return std::move(*value_); }

    // Empty when Ok().
    const std::string& Error() const { return error_; }

private:
    CryptoResult() = default;
    std::optional<T> value_;
    std::string error_;
};

}  // namespace sb
