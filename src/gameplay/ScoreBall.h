// A score ball lying on the track: worth one point (ScoreType::Simple) when the ball touches it. The
// level builder creates it as the track comes within reach and runs Show, which drops it in from 2
// units above while it grows from nothing to its template size; on contact it scores, bursts into the
// star effect on the track and is destroyed.
#pragma once
#include <string_view>

#include "platform/core/Component.h"

namespace sb {

class ScoreBall final : public Component {
public:
    static constexpr float kShowDuration = 0.4f;
    static constexpr float kDropHeight = 2.0f;

    void Show();
    float StartScale() const { return _startScale; }

    void OnTriggerEnter(const Contact&) override { Collect(); }
    void OnContactEnter(const Contact&) override { Collect(); }

    std::string_view TypeName() const override { return "ScoreBall"; }

protected:
    void Awake() override;

private:
    void Collect();

    float _startScale = 1;  // the x of the local scale at creation
};

}  // namespace sb
