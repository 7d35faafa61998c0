// The audio latency calibration ("Calibration"), opened from the settings panel: a click track at 100
// beats per minute loops while the screen is up, a ring pulses on each beat as the device places it
// (the intended beat), and the player taps (a touch or click on the screen, or Space) along with what
// they hear. Each tap is timed on the click track as the listener hears it: the voice's position, taken
// from the mixer's cursor, minus the device's lead; the frame clock and the stored offset play no part.
// The taps go to LatencyCalibration; once it is Ready, Save stores the offset ("AUDIO_OFFSET_MS", through
// AudioOffsetSetting, so the run's clock takes it at once) and saves the preferences; a set of taps that
// disagree is refused with a request to try again. Reset stores 0. The screen shows the offset in use,
// the measured one and each tap's error as a dot on a −300..+300 ms scale.
#pragma once
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerEvents.h"
#include "services/LatencyCalibration.h"
#include "ui/framework/AnimatedScreen.h"
#include "ui/screens/MainAction.h"

namespace sb {

class AudioClip;
class Button;
class Image;
class Label;
class Transform;
class UiRect;

class CalibrationScreen final : public AnimatedScreen, public MainAction {
public:
    static constexpr std::string_view kKey = "Calibration";
    static constexpr double kBeatSeconds = LatencyCalibration::kDefaultBeatSeconds;
    static constexpr int kBeatsPerBar = 4;      // the first click of a bar is accented
    static constexpr float kPlotRangeMs = 300;  // the dot plot spans ± this

    struct Parts {
        Transform* ring = nullptr;      // scaled by the pulse
        Image* ringGlow = nullptr;      // flashes on the beat
        Label* currentText = nullptr;   // the offset in use
        Label* measuredText = nullptr;  // the measured offset
        Label* spreadText = nullptr;    // its caption, with the spread
        Label* statusText = nullptr;
        UiRect* plot = nullptr;  // the dots' area; x spans the plot range
        UiRect* medianMarker = nullptr;
        std::vector<Image*> dots;  // one per kept tap (LatencyCalibration::kMaximumTaps)
        Button* saveButton = nullptr;
        Button* resetButton = nullptr;
        Button* closeButton = nullptr;
    };
    void SetParts(const Parts& parts);

    std::string_view ScreenKey() const override { return kKey; }
    std::string_view TypeName() const override { return "CalibrationScreen"; }

    // A tap now, timed on the click track as it is heard.
    void Tap();
    // Stores the measured offset when the taps agree; otherwise asks for another try. True when stored.
    bool Save();
    void ResetOffset();
    void Close();
    // Space: the screen's tap (read by the screen itself); keeps the key from the screens beneath.
    bool PressMainAction() override { return true; }

    // ---- reading ----
    const LatencyCalibration& Calibration() const { return calibration_; }
    // Where the listener stands on the beat grid this frame (seconds since the click track started,
    // modulo the loop), as the taps are timed.
    double HeardSeconds() const;
    // 0 on a beat, rising to 1 just before the next.
    double BeatPhase() const;
    bool ClickPlaying() const;
    AudioMixer::VoiceId ClickVoice() const { return voice_; }
    const Parts& GetParts() const { return parts_; }

    // The click track: one bar of four clicks at kBeatSeconds, the first accented; the same samples
    // on every run.
    static std::shared_ptr<AudioClip> MakeClickTrack(int sampleRate);

protected:
    void OnDataSet(const std::any&) override {}
    void InitializeButtons() override;
    void DeinitializeButtons() override {}
    void Update() override;
    void OnDisable() override;

private:
    void StartClicks();
    void StopClicks();
    void Refresh();
    void SetStatus(const std::string& text);

    Parts parts_;
    std::vector<Ref<Image>> dots_;
    Ref<Transform> ring_;
    Ref<Image> ringGlow_;
    Ref<Label> currentText_, measuredText_, spreadText_, statusText_;
    Ref<UiRect> plot_, medianMarker_;
    Ref<Button> saveButton_, resetButton_, closeButton_;
    LatencyCalibration calibration_{kBeatSeconds};
    AudioMixer::VoiceId voice_;
    std::shared_ptr<AudioClip> clip_;
    bool wired_ = false;
    bool refused_ = false;
};

// The full-screen tap surface of the calibration screen: a press anywhere off the buttons is a tap.
class CalibrationTapPad final : public Component, public PointerDownHandler {
public:
    void OnPointerDown(const PointerEvent& e) override;
    std::string_view TypeName() const override { return "CalibrationTapPad"; }
};

}  // namespace sb
