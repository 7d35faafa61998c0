// A plain restart button: a click on the button of its object reloads the active scene by its build
// index.
#pragma once
#include "platform/core/Component.h"

namespace sb {

class ReloadButton final : public Component {
public:
    void Reload();

    std::string_view TypeName() const override { return "ReloadButton"; }

protected:
    void Start() override;
};

}  // namespace sb
