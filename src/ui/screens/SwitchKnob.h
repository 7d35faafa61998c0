// An on/off switch drawn as a rounded track with a round knob: the knob at the right end over the
// track's "on" colour, or at the left end over its "off" colour (the settings panel's ghost switch).
// It only shows a state; the button that flips it and the state's truth live elsewhere.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

namespace sb {

class SwitchKnob final : public Component {
public:
    struct Parts {
        Image* track = nullptr;
        UiRect* knob = nullptr;
        Color onColor;
        Color offColor;
        float travel = 0;  // the knob's centre moves ±travel/2 about the track's centre
    };
    void SetParts(const Parts& parts) {
        track_ = Ref<Image>(parts.track);
        knob_ = Ref<UiRect>(parts.knob);
        onColor_ = parts.onColor;
        offColor_ = parts.offColor;
        travel_ = parts.travel;
        SetOn(on_);
    }
    void SetOn(bool on) {
        on_ = on;
        if (UiRect* knob = knob_.Get()) knob->SetAnchoredX(on ? travel_ / 2 : -travel_ / 2);
        if (Image* track = track_.Get()) track->SetColor(on ? onColor_ : offColor_);
    }
    bool IsOn() const { return on_; }

    std::string_view TypeName() const override { return "SwitchKnob"; }

private:
    Ref<Image> track_;
    Ref<UiRect> knob_;
    Color onColor_;
    Color offColor_;
    float travel_ = 0;
    bool on_ = false;
};

}  // namespace sb
