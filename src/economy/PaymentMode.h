// How a locked track or skin is paid for: coins, or a number of rewarded adverts (RWs). The names are
// also the keys of the shop's buy buttons. Stored as a 32-bit integer.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/assets/EnumTable.h"

namespace sb {

enum class PaymentMode : int32_t {
    Coins = 0,
    RWs = 1,
};

inline constexpr EnumName<PaymentMode> kPaymentModeNames[] = {
    {PaymentMode::Coins, "Coins"},
    {PaymentMode::RWs, "RWs"},
};

constexpr EnumTable<PaymentMode> PaymentModeNames() {
    return kPaymentModeNames;
}
constexpr std::string_view ToString(PaymentMode value) {
    return EnumToString(PaymentModeNames(), value);
}

}  // namespace sb
