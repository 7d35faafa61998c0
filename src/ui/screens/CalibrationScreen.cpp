/*
 * Measures how late the player hears the audio by comparing taps with a looping click track.
 * InitializeButtons clears the taps and starts the track; Tap passes the heard position to
 * calibration_, and Save or ResetOffset stores the result. These all end in Refresh, which redraws
 * the texts, dots and Save button from calibration_ and refused_, while Update animates the ring
 * from the same heard position that times the taps. With no taps and no refusal Refresh leaves the
 * status line alone, so one-off messages are set separately and survive it.
 */
#include "ui/screens/CalibrationScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/MusicClock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferencesService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiRect.h"
#include "services/AudioOffsetSetting.h"
#include "ui/framework/UiEventSystem.h"
#include "ui/framework/UiScreenManager.h"

namespace sb {
namespace {

constexpr float kClickVolume = 0.8f;
constexpr float kPulseScale = 0.22f;  // the ring's growth on a beat
constexpr double kPulseDecay = 7.0;   // per beat: the pulse has faded by a third of a beat

// Only the plus sign is added by hand, as to_string writes the minus: 35 gives "+35 ms", 0 gives
// "0 ms".
std::string SignedMs(int ms) {
    return (ms > 0 ? "+" : "") + std::to_string(ms) + " ms";
}

std::string TapsToGo(size_t taps) {
    return std::to_string(taps) + (taps == 1 ? " tap to go" : " taps to go");
}

// One click: a tuned knock (a fast-decaying sine) over a very short burst of noise for the attack,
// starting at full level on its first sample so the onset is the sample the beat falls on.
void AddClick(std::vector<float>& stereo, int64_t start, int sampleRate, double pitch, double level) {
    uint32_t noise = 0x9e3779b9u;
    const int64_t length = sampleRate / 20;  // 50 ms
    // The samples are interleaved left and right, so a frame is two floats; the loop stops at the
    // buffer's end if a click would run past it.
    const int64_t frames = static_cast<int64_t>(stereo.size() / 2);
    for (int64_t i = 0; i < length && start + i < frames; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        // Unsigned arithmetic wraps, which this generator relies on. The fixed seed gives each
        // click the same noise, so the track is the same on every run.
        noise = noise * 1664525u + 1013904223u;
        // The upper 24 bits are scaled to the range from -1 up to just below 1.
        const double white = static_cast<double>(noise >> 8) / double(1u << 24) * 2 - 1;
        // The tone falls to 37% after 12 ms and to about 1.5% at the 50 ms cut, so the end leaves
        // little step. The noise fades eight times faster and colours just the attack.
        const double x = std::sin(2 * std::numbers::pi * pitch * t) * std::exp(-t / 0.012) +
                         0.5 * white * std::exp(-t / 0.0015);
        const float v = static_cast<float>(level * x);
        stereo[2 * (start + i)] += v;
        stereo[2 * (start + i) + 1] += v;
    }
}

}  // namespace

std::shared_ptr<AudioClip> CalibrationScreen::MakeClickTrack(int sampleRate) {
    // A beat is rounded to whole frames and the bar is exactly four of them, so the spacing stays
    // even across the loop point. At 48000 Hz and 0.6 seconds a beat is 28800 frames, and the bar
    // holds 230400 floats.
    const auto beatFrames = static_cast<int64_t>(std::llround(kBeatSeconds * sampleRate));
    std::vector<float> stereo(static_cast<size_t>(2 * beatFrames * kBeatsPerBar), 0.0f);
    for (int beat = 0; beat < kBeatsPerBar; ++beat)
        AddClick(stereo, beat * beatFrames, sampleRate, beat == 0 ? 1760.0 : 1320.0, beat == 0 ? 0.9 : 0.6);
    return AudioClip::FromSamples("CalibrationClicks", 2, sampleRate, std::move(stereo));
}

void CalibrationScreen::SetParts(const Parts& parts) {
    // The raw pointers are kept for GetParts; the methods here go through the Refs set below.
    parts_ = parts;
    ring_ = Ref<Transform>(parts.ring);
    ringGlow_ = Ref<Image>(parts.ringGlow);
    currentText_ = Ref<Label>(parts.currentText);
    measuredText_ = Ref<Label>(parts.measuredText);
    spreadText_ = Ref<Label>(parts.spreadText);
    statusText_ = Ref<Label>(parts.statusText);
    plot_ = Ref<UiRect>(parts.plot);
    medianMarker_ = Ref<UiRect>(parts.medianMarker);
    saveButton_ = Ref<Button>(parts.saveButton);
    resetButton_ = Ref<Button>(parts.resetButton);
    closeButton_ = Ref<Button>(parts.closeButton);
    dots_.clear();
    for (Image* dot : parts.dots)
        dots_.emplace_back(dot);
}

void CalibrationScreen::InitializeButtons() {
    // The listeners are added once even if this runs again, since a second set would make one
    // press act twice. The measuring state below is reset each time.
    if (!wired_) {
        wired_ = true;
        if (Button* b = saveButton_.Get()) b->OnClick().Add(*this, [this] { Save(); });
        if (Button* b = resetButton_.Get()) b->OnClick().Add(*this, [this] { ResetOffset(); });
        if (Button* b = closeButton_.Get()) b->OnClick().Add(*this, [this] { Close(); });
    }
    calibration_.Clear();
    refused_ = false;
    StartClicks();
    SetStatus(TapsToGo(LatencyCalibration::kMinimumTaps));
    Refresh();
}

void CalibrationScreen::StartClicks() {
    AudioService* audio = GetWorld().Service<AudioService>();
    if (!audio) {
        Log::Warning("Calibration: no audio service; the click track is silent");
        return;
    }
    AudioMixer& mixer = audio->Mixer();
    // A track that is already playing is kept, so a repeated call does not lay a second one over
    // it.
    if (mixer.IsPlaying(voice_)) return;
    // The clip is reused until the mixer's sample rate differs from the one it was made for.
    if (!clip_ || clip_->SampleRate() != mixer.SampleRate()) clip_ = MakeClickTrack(mixer.SampleRate());
    AudioMixer::VoiceSettings settings;
    settings.volume = kClickVolume;
    settings.loop = true;
    voice_ = mixer.Start(clip_, 0, settings);
}

void CalibrationScreen::StopClicks() {
    if (!voice_.Valid()) return;
    if (AudioService* audio = GetWorld().Service<AudioService>()) audio->Mixer().Stop(voice_);
    voice_ = {};
}

// The track loops without end, so it is stopped here as well as in Close, which covers a screen
// that goes away without its close button.
void CalibrationScreen::OnDisable() {
    StopClicks();
    AnimatedScreen::OnDisable();
}

bool CalibrationScreen::ClickPlaying() const {
    const AudioService* audio = GetWorld().Service<AudioService>();
    return audio && audio->Mixer().IsPlaying(voice_);
}

double CalibrationScreen::HeardSeconds() const {
    AudioService* audio = GetWorld().Service<AudioService>();
    if (!audio || !voice_.Valid()) return 0;
    const AudioMixer::VoiceTiming timing = audio->Mixer().Timing(voice_);
    if (!timing.playing) return timing.position;
    const double lead = audio->Device().CursorLeadSeconds(timing.cursor, GetWorld().Time().unscaledDeltaTime);
    // The lead is in real time, so the pitch converts it to clip time. At position 1.30 with a
    // lead of 0.05 and pitch 1 the listener is at 1.25. Just after the start the result can be
    // below zero.
    return timing.position - lead * timing.pitch;
}

double CalibrationScreen::BeatPhase() const {
    const double phase = std::fmod(HeardSeconds() / kBeatSeconds, 1.0);
    // fmod keeps the sign, so a heard position of -0.03 seconds on a 0.6 second beat gives -0.05
    // and becomes 0.95, late in the beat before.
    return phase < 0 ? phase + 1 : phase;
}

void CalibrationScreen::Tap() {
    // Without a playing track there is no beat to time against, so the tap is dropped.
    if (!ClickPlaying()) return;
    calibration_.AddTap(HeardSeconds());
    // Cleared before Refresh so that the refusal text gives way to the progress of the new try.
    refused_ = false;
    Refresh();
}

bool CalibrationScreen::Save() {
    const LatencyCalibration::Result r = calibration_.Evaluate();
    if (r.verdict != LatencyCalibration::Verdict::Ready) {
        // Uneven taps are thrown away so the next try starts from nothing; with too few taps they
        // are kept and the player can go on.
        if (r.verdict == LatencyCalibration::Verdict::TooUneven) {
            refused_ = true;
            calibration_.Clear();
            Refresh();
        }
        return false;
    }
    World& world = GetWorld();
    // The value returned by the store is the one logged and shown, rather than the measured one.
    const int stored = AudioOffsetSetting::Store(world, r.offsetMilliseconds);
    if (auto* prefs = world.Service<PreferencesService>()) prefs->Store().Save();
    Log::Info("Calibration: audio offset " + std::to_string(stored) + " ms (spread " +
              std::to_string(std::lround(r.spreadSeconds * 1000)) + " ms over " + std::to_string(r.counted) +
              " taps)");
    calibration_.Clear();
    Refresh();
    // Comes after Refresh, which has no taps left to report and so would not replace it.
    SetStatus("Saved: the game now plays " + SignedMs(stored) + " behind the device");
    return true;
}

void CalibrationScreen::ResetOffset() {
    World& world = GetWorld();
    AudioOffsetSetting::Store(world, 0);
    if (auto* prefs = world.Service<PreferencesService>()) prefs->Store().Save();
    calibration_.Clear();
    refused_ = false;
    Refresh();
    SetStatus("Offset reset to 0 ms");
}

void CalibrationScreen::Close() {
    // The clicks stop now, not at the end of the hide animation. Without a manager the screen
    // hides itself.
    StopClicks();
    if (UiScreenManager* screens = UiScreenManager::Instance(GetWorld()))
        screens->HideScreen(kKey);
    else
        Hide();
}

void CalibrationScreen::SetStatus(const std::string& text) {
    if (Label* label = statusText_.Get()) label->SetText(text);
}

void CalibrationScreen::Refresh() {
    World& world = GetWorld();
    const MusicClock* clock = world.Service<MusicClock>();
    if (Label* label = currentText_.Get()) label->SetText(SignedMs(clock ? clock->OffsetMilliseconds() : 0));

    const LatencyCalibration::Result r = calibration_.Evaluate();
    const size_t taps = calibration_.TapCount();
    // What Save would store: the offset's range bounds it.
    const int storable = std::clamp(r.offsetMilliseconds, -MusicClock::kMaxOffsetMilliseconds,
                                    MusicClock::kMaxOffsetMilliseconds);
    if (Label* label = measuredText_.Get()) label->SetText(r.counted == 0 ? "—" : SignedMs(storable));
    if (Label* label = spreadText_.Get()) {
        label->SetText(r.counted == 0 ? "MEASURED"
                                      : "MEASURED · SPREAD " +
                                            std::to_string(std::lround(r.spreadSeconds * 1000)) + " MS");
    }
    // A refusal has cleared the taps, so it is tested first; it stays on show until the next tap,
    // a reset or a new start.
    if (refused_) {
        SetStatus("The taps were too uneven to trust. Try again!");
    } else if (taps > 0) {
        switch (r.verdict) {
            case LatencyCalibration::Verdict::NeedMoreTaps:
                SetStatus(TapsToGo(LatencyCalibration::kMinimumTaps - taps));
                break;
            case LatencyCalibration::Verdict::TooUneven:
                SetStatus("Keep tapping: the taps do not agree yet");
                break;
            case LatencyCalibration::Verdict::Ready:
                SetStatus("Ready: save, or keep tapping to refine");
                break;
        }
    }
    if (Button* b = saveButton_.Get()) {
        // This depends on the number of taps, not on the verdict, so Save can be pressed with
        // uneven taps and then answers with the refusal.
        const bool enough = taps >= LatencyCalibration::kMinimumTaps;
        b->SetInteractable(enough);
        if (UiGroup* group = b->Owner().Find<UiGroup>()) group->SetAlpha(enough ? 1.0f : 0.4f);
    }

    // The dot plot: tap i at its error, in four rows so close taps stay apart.
    const UiRect* plot = plot_.Get();
    const float halfWidth = plot ? plot->Size().x / 2 : 0;
    const float rowHeight = plot ? plot->Size().y / 5 : 0;
    const std::vector<double>& errors = calibration_.Errors();
    for (size_t i = 0; i < dots_.size(); ++i) {
        Image* dot = dots_[i].Get();
        if (!dot) continue;
        const bool shown = i < errors.size();
        dot->Owner().SetActive(shown);
        if (!shown) continue;
        const double ms = calibration_.Unwrapped(errors[i]) * 1000;
        // Errors beyond the range sit at the plot's edge. In a plot 400 wide, +150 ms lands at x =
        // 100 and +450 ms at x = 200.
        const float x =
            static_cast<float>(std::clamp(ms, -double(kPlotRangeMs), double(kPlotRangeMs)) / kPlotRangeMs) *
            halfWidth;
        // The rows lie evenly about the middle: in a plot 100 high they are at -30, -10, 10 and
        // 30.
        const float y = (static_cast<float>(i % 4) - 1.5f) * rowHeight;
        UiRect::Of(dot->Owner()).SetAnchoredPosition({x, y});
        // The last error in the list is drawn fully opaque, the others slightly faded.
        dot->SetAlpha(i + 1 == errors.size() ? 1.0f : 0.75f);
    }
    if (UiRect* marker = medianMarker_.Get()) {
        marker->Owner().SetActive(r.counted > 0);
        // The marker is limited by the plot's range, unlike the measured text, which is limited by
        // the range of offsets that can be stored.
        const double ms = std::clamp(r.offsetSeconds * 1000, -double(kPlotRangeMs), double(kPlotRangeMs));
        marker->SetAnchoredX(static_cast<float>(ms / kPlotRangeMs) * halfWidth);
    }
}

void CalibrationScreen::Update() {
    World& world = GetWorld();
    // Space taps too; not while a transition blocks the screens' input.
    if (world.Input().KeyPressed(Key::Space) && !UiEventSystem::Of(world).IsBlocked()) Tap();

    const double phase = BeatPhase();
    // The pulse is 1 on the beat and about 0.17 a quarter of a beat later, which scales the ring
    // by 1.22 and then 1.04. With no clicks the ring rests at scale 1 and the glow at 0.15.
    const float pulse = ClickPlaying() ? static_cast<float>(std::exp(-kPulseDecay * phase)) : 0.0f;
    if (Transform* ring = ring_.Get()) {
        const float s = 1.0f + kPulseScale * pulse;
        ring->SetLocalScale({s, s, 1});
    }
    if (Image* glow = ringGlow_.Get()) glow->SetAlpha(0.15f + 0.85f * pulse);
}

// Acts on the press rather than the release, so the tap is timed when the finger lands. The pad
// has to sit on or beneath the screen's object, or it finds no screen and does nothing.
void CalibrationTapPad::OnPointerDown(const PointerEvent&) {
    if (auto* screen = Owner().FindInParents<CalibrationScreen>()) screen->Tap();
}

}  // namespace sb
