// A label that shows the wallet's balance in the compact coin format and follows it, with a small
// punch on every change. Finds the wallet on its first frame.
#pragma once
#include "platform/core/Component.h"

namespace sb {

class WalletLabel final : public Component {
public:
    std::string_view TypeName() const override { return "WalletLabel"; }

protected:
    void Start() override;

private:
    void Show(int32_t amount, bool punch);
};

}  // namespace sb
