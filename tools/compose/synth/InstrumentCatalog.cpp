/*
 * Maps instrument and wave names to enum values, supplies each kind's starting sound, and checks
 * numeric settings before storing them. One table drives both the checking and the list of
 * accepted settings, so a new row shows up in error messages by itself. Each row names the field
 * it writes through a member pointer, its allowed range and a bit mask of the kinds it serves.
 * Settings start from DefaultSettings and are then changed one at a time by ApplyNumberSetting,
 * which reports refusals as text instead of throwing.
 */
#include "compose/synth/InstrumentCatalog.h"

#include <cmath>

namespace sb::compose {
namespace {

struct KindName {
    InstrumentKind kind;
    std::string_view name;
};
// Searched in both directions, name to kind and kind to name; its order is also the order in which
// the kinds are listed in messages.
constexpr KindName kKinds[] = {
    {InstrumentKind::Kick, "kick"}, {InstrumentKind::Snare, "snare"}, {InstrumentKind::Hat, "hat"},
    {InstrumentKind::Clap, "clap"}, {InstrumentKind::Bass, "bass"},   {InstrumentKind::Lead, "lead"},
    {InstrumentKind::Pad, "pad"},
};

// Which kinds accept a setting.
enum KindMask : unsigned {
    // Bit positions have to match the numeric values of InstrumentKind, because MaskOf shifts by
    // that value. Reordering the enum without these would attach settings to the wrong kinds.
    kKick = 1u << 0,
    kSnare = 1u << 1,
    kHat = 1u << 2,
    kClap = 1u << 3,
    kBass = 1u << 4,
    kLead = 1u << 5,
    kPad = 1u << 6,
    kDrums = kKick | kSnare | kHat | kClap,
    kTonal = kBass | kLead | kPad,
    kAll = kDrums | kTonal,
};

unsigned MaskOf(InstrumentKind kind) {
    return 1u << static_cast<unsigned>(kind);
}

struct SettingSpec {
    std::string_view key;
    // Each row sets one of these two pointers and leaves the other null. The non-null one decides
    // whether the value is stored as a float or must be a whole number.
    float InstrumentSettings::*real;
    int InstrumentSettings::*integer;
    // Both limits are inclusive.
    double min, max;
    unsigned kinds;
};

// A key may have several rows when its range depends on the kind, as "decay" does. Their masks
// must not overlap: the first row that matches both key and kind wins, and KnownSettings would
// list the key twice.
const SettingSpec kSettings[] = {
    {"volume", &InstrumentSettings::volume, nullptr, 0, 2, kAll},
    {"pan", &InstrumentSettings::pan, nullptr, -1, 1, kAll},
    {"reverb", &InstrumentSettings::reverb, nullptr, 0, 1, kAll},
    {"duck", &InstrumentSettings::duck, nullptr, 0, 1, kAll},
    {"delaySteps", nullptr, &InstrumentSettings::delaySteps, 0, 32, kAll},
    {"delayFeedback", &InstrumentSettings::delayFeedback, nullptr, 0, 0.9, kAll},
    {"delayMix", &InstrumentSettings::delayMix, nullptr, 0, 1, kAll},
    {"drive", &InstrumentSettings::drive, nullptr, 1, 10, kAll},
    // A hat's sound is all high band: its decay is what a listener hears as its length, kept short
    // enough that the high end of the mix never turns into a wash.
    {"decay", &InstrumentSettings::decay, nullptr, 0.005, 0.1, kHat},
    {"decay", &InstrumentSettings::decay, nullptr, 0.005, 8, kAll & ~kHat},
    {"pitch", &InstrumentSettings::pitch, nullptr, 20, 2000, kKick | kSnare},
    {"punch", &InstrumentSettings::punch, nullptr, 20, 4000, kKick},
    {"click", &InstrumentSettings::click, nullptr, 0, 1, kKick},
    {"noise", &InstrumentSettings::noise, nullptr, 0, 1, kSnare},
    {"tone", &InstrumentSettings::tone, nullptr, 0.25, 4, kHat | kClap},
    {"metal", &InstrumentSettings::metal, nullptr, 0, 1, kHat},
    {"pulseWidth", &InstrumentSettings::pulseWidth, nullptr, 0.05, 0.95, kTonal},
    {"voices", nullptr, &InstrumentSettings::voices, 1, 8, kTonal},
    {"detune", &InstrumentSettings::detune, nullptr, 0, 100, kTonal},
    {"width", &InstrumentSettings::width, nullptr, 0, 1, kTonal},
    {"sub", &InstrumentSettings::sub, nullptr, 0, 1, kTonal},
    {"octave", nullptr, &InstrumentSettings::octave, -3, 3, kTonal},
    {"attack", &InstrumentSettings::attack, nullptr, 0.0005, 4, kTonal},
    {"sustain", &InstrumentSettings::sustain, nullptr, 0, 1, kTonal},
    {"release", &InstrumentSettings::release, nullptr, 0.005, 8, kTonal},
    {"cutoff", &InstrumentSettings::cutoff, nullptr, 40, 20000, kTonal},
    {"resonance", &InstrumentSettings::resonance, nullptr, 0, 0.95, kTonal},
    {"filterEnv", &InstrumentSettings::filterEnv, nullptr, 0, 20000, kTonal},
    {"filterDecay", &InstrumentSettings::filterDecay, nullptr, 0.005, 4, kTonal},
    {"vibrato", &InstrumentSettings::vibrato, nullptr, 0, 100, kTonal},
    {"gate", &InstrumentSettings::gate, nullptr, 0.05, 1, kTonal},
};

// The setting's name in single quotes, for messages.
std::string Name(std::string_view key) {
    std::string out;
    out.reserve(key.size() + 2);
    out += '\'';
    out += key;
    out += '\'';
    return out;
}

// to_string writes six decimals, so the padding is stripped: 0.050000 becomes 0.05. For
// 20000.000000 the loop stops at the point, which is then dropped, leaving the zeros of 20000
// intact.
std::string Number(double v) {
    std::string s = std::to_string(v);
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

// The match is exact, including case; an unknown name gives an empty result for the caller to
// report.
std::optional<InstrumentKind> ParseInstrumentKind(std::string_view text) {
    for (const KindName& k : kKinds)
        if (k.name == text) return k.kind;
    return std::nullopt;
}

std::string_view InstrumentKindName(InstrumentKind kind) {
    for (const KindName& k : kKinds)
        if (k.kind == kind) return k.name;
    return "?";
}

std::string KnownInstrumentKinds() {
    std::string out;
    for (const KindName& k : kKinds)
        out += (out.empty() ? "" : ", ") + std::string(k.name);
    return out;
}

std::optional<Wave> ParseWave(std::string_view text) {
    if (text == "sine") return Wave::Sine;
    if (text == "triangle") return Wave::Triangle;
    if (text == "saw") return Wave::Saw;
    if (text == "square") return Wave::Square;
    if (text == "pulse") return Wave::Pulse;
    if (text == "noise") return Wave::Noise;
    return std::nullopt;
}

// Fields a case doesn't mention keep the initial values of InstrumentSettings, so changing those
// values alters every kind that doesn't override them.
InstrumentSettings DefaultSettings(InstrumentKind kind) {
    InstrumentSettings s;
    switch (kind) {
        case InstrumentKind::Kick:
            s.volume = 0.9f, s.pitch = 48, s.punch = 160, s.decay = 0.28f, s.click = 0.35f, s.drive = 1.5f;
            break;
        case InstrumentKind::Snare:
            s.volume = 0.6f, s.pitch = 190, s.decay = 0.14f, s.noise = 0.7f;
            break;
        case InstrumentKind::Hat:
            s.volume = 0.3f, s.decay = 0.04f, s.pan = 0.15f;
            break;
        case InstrumentKind::Clap:
            s.volume = 0.5f, s.decay = 0.12f, s.reverb = 0.2f;
            break;
        case InstrumentKind::Bass:
            s.volume = 0.55f, s.wave = Wave::Saw, s.sub = 0.4f, s.cutoff = 600, s.filterEnv = 900;
            s.filterDecay = 0.12f, s.attack = 0.003f, s.decay = 0.25f, s.sustain = 0.6f, s.release = 0.06f;
            s.resonance = 0.2f, s.gate = 0.9f;
            break;
        case InstrumentKind::Lead:
            s.volume = 0.35f, s.wave = Wave::Square, s.voices = 2, s.detune = 12, s.width = 0.4f;
            s.cutoff = 3500, s.filterEnv = 1500, s.attack = 0.004f, s.decay = 0.3f, s.sustain = 0.6f;
            s.release = 0.15f, s.vibrato = 12, s.reverb = 0.25f, s.gate = 0.85f;
            break;
        case InstrumentKind::Pad:
            s.volume = 0.25f, s.wave = Wave::Saw, s.voices = 3, s.detune = 18, s.width = 0.9f,
            s.cutoff = 1800;
            s.attack = 0.6f, s.decay = 1.0f, s.sustain = 0.8f, s.release = 1.2f, s.reverb = 0.4f;
            break;
    }
    return s;
}

// Looks for a row matching key and kind, checks the value against it, then stores it. Any refusal
// returns before the write, so the settings stay as they were.
std::string ApplyNumberSetting(InstrumentKind kind, std::string_view key, double value,
                               InstrumentSettings& settings) {
    // Remembers that the key exists for some kind, which separates "does not apply" from "unknown
    // setting" once the loop has found no usable row.
    bool known = false;
    for (const SettingSpec& spec : kSettings) {
        if (spec.key != key) continue;
        known = true;
        // Keeps searching instead of refusing here, as a later row may serve this kind: "decay" on
        // a kick skips the hat's row and finds the next one.
        if ((spec.kinds & MaskOf(kind)) == 0) continue;
        // The finite test is needed because NaN compares false with both limits and would
        // otherwise pass the range check.
        if (!std::isfinite(value) || value < spec.min || value > spec.max) {
            return Name(key) + " must be between " + Number(spec.min) + " and " + Number(spec.max) +
                   ", got " + Number(value);
        }
        if (spec.integer) {
            // A fraction is refused rather than rounded: 2.5 voices is an error. The range check
            // has already run, so the cast below fits an int.
            if (value != std::floor(value)) return Name(key) + " must be a whole number";
            settings.*spec.integer = static_cast<int>(value);
        } else {
            settings.*spec.real = static_cast<float>(value);
        }
        return {};
    }
    if (known) return Name(key) + " does not apply to a " + std::string(InstrumentKindName(kind));
    return "unknown setting '" + std::string(key) + "' (a " + std::string(InstrumentKindName(kind)) +
           " takes: " + KnownSettings(kind) + ")";
}

std::string KnownSettings(InstrumentKind kind) {
    // The wave is chosen by name and has no row in the numeric table, so it is added by hand for
    // the tonal kinds.
    std::string out = IsDrum(kind) ? "" : "wave";
    for (const SettingSpec& spec : kSettings)
        if (spec.kinds & MaskOf(kind)) out += (out.empty() ? "" : ", ") + std::string(spec.key);
    return out;
}

}  // namespace sb::compose
