// A spinner: turns its object about the view axis at a steady rate while it is enabled (an endless
// linear tween on its transform, killed when it is disabled or destroyed).
#pragma once
#include "platform/core/Component.h"

namespace sb {

class LoadingSpinner final : public Component {
public:
    // Seconds per full turn (kept above 0.05).
    float SecondsPerTurn() const { return secondsPerTurn_; }
    void SetSecondsPerTurn(float seconds) { secondsPerTurn_ = seconds > 0.05f ? seconds : 0.05f; }

    std::string_view TypeName() const override { return "LoadingSpinner"; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float secondsPerTurn_ = 1.2f;
};

}  // namespace sb
