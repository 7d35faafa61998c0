// The kinds of message the UI module's dialog shows; each has a header and body text in the
// DialogScreenSettings asset. Stored as a 32-bit integer.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/assets/EnumTable.h"

namespace sb {

enum class DialogScreenType : int32_t {
    None = 0,
    NotEnoughCurrency = 1,
    NoInternet = 2,
    PurchaseFail = 3,
    PurchaseRestoreSucces = 4,
    PurchaseRestoreFail = 5,
    VideoNotAvailable = 6,
};

inline constexpr EnumName<DialogScreenType> kDialogScreenTypeNames[] = {
    {DialogScreenType::None, "None"},
    {DialogScreenType::NotEnoughCurrency, "NotEnoughCurrency"},
    {DialogScreenType::NoInternet, "NoInternet"},
    {DialogScreenType::PurchaseFail, "PurchaseFail"},
    {DialogScreenType::PurchaseRestoreSucces, "PurchaseRestoreSucces"},
    {DialogScreenType::PurchaseRestoreFail, "PurchaseRestoreFail"},
    {DialogScreenType::VideoNotAvailable, "VideoNotAvailable"},
};

constexpr EnumTable<DialogScreenType> DialogScreenTypeNames() {
    return kDialogScreenTypeNames;
}
constexpr std::string_view ToString(DialogScreenType value) {
    return EnumToString(DialogScreenTypeNames(), value);
}

}  // namespace sb
