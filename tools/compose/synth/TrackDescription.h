// The parsed form of one music track's pattern description: tempo, instruments with their sound
// settings, one-bar patterns per instrument, and the song sections that arrange them. Plain data,
// filled by the track parser and read by the renderer and the beats file writer.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace sb::compose {

constexpr int kBeatsPerBar = 4;
constexpr int kStepsPerBeat = 4;  // the grid is 16th notes
constexpr int kStepsPerBar = kBeatsPerBar * kStepsPerBeat;

enum class InstrumentKind { Kick, Snare, Hat, Clap, Bass, Lead, Pad };
enum class Wave { Sine, Triangle, Saw, Square, Pulse, Noise };

inline bool IsDrum(InstrumentKind kind) {
    return kind == InstrumentKind::Kick || kind == InstrumentKind::Snare || kind == InstrumentKind::Hat ||
           kind == InstrumentKind::Clap;
}

// Every setting an instrument can have; the parser starts from the defaults of the instrument's kind.
// Times are seconds, frequencies Hz, levels 0..1 unless noted.
struct InstrumentSettings {
    float volume = 0.7f;
    float pan = 0.0f;     // -1 left .. 1 right
    float reverb = 0.0f;  // send to the track's reverb
    float duck = 0.0f;    // how far each kick pushes this instrument down (side-chain pumping)
    int delaySteps = 0;   // tempo-synced echo in 16th steps; 0 = no echo
    float delayFeedback = 0.3f;
    float delayMix = 0.0f;
    // Drums.
    float pitch = 50.0f;   // kick: end of the pitch sweep; snare: body tone
    float punch = 150.0f;  // kick: start of the pitch sweep
    float decay = 0.3f;    // amplitude decay time constant
    float click = 0.3f;    // kick: transient level
    float noise = 0.7f;    // snare: noise against body
    float tone = 1.0f;     // hat: metallic frequency multiplier; clap: band centre multiplier
    float metal = 0.6f;    // hat: metallic partials against plain noise
    float drive = 1.0f;    // soft saturation amount (1 = clean)
    // Tonal instruments.
    Wave wave = Wave::Saw;
    float pulseWidth = 0.5f;
    int voices = 1;          // unison oscillators per note
    float detune = 0.0f;     // spread of the unison oscillators, cents
    float width = 0.0f;      // stereo spread of the unison oscillators, 0..1
    float sub = 0.0f;        // sine one octave below
    int octave = 0;          // transposition in octaves
    float attack = 0.005f;   // linear rise
    float decayTime = 0.2f;  // exponential fall toward the sustain level
    float sustain = 0.7f;
    float release = 0.1f;
    float cutoff = 20000.0f;  // low-pass cutoff
    float resonance = 0.1f;   // 0..0.95
    float filterEnv = 0.0f;   // extra cutoff at the note start, falling with filterDecay
    float filterDecay = 0.15f;
    float vibrato = 0.0f;  // depth in cents, rising after the note start
    float gate = 1.0f;     // fraction of the written note length that is held
};

struct Instrument {
    std::string name;
    InstrumentKind kind = InstrumentKind::Kick;
    InstrumentSettings settings;
};

// One hit of a drum pattern or one note (or chord) of a tonal pattern, inside a bar.
struct PatternEvent {
    int step = 0;         // 0..15 within the bar
    int lengthSteps = 1;  // tonal notes: held steps; drums: 1
    float velocity = 1.0f;
    std::vector<int> notes;  // MIDI note numbers; empty for drums
};

struct Pattern {
    std::string name;
    std::vector<PatternEvent> events;
};

// A stretch of the song: how many bars, and for each instrument that plays, the patterns it cycles
// through bar by bar.
struct Section {
    std::string name;
    int bars = 0;
    std::map<std::string, std::vector<std::string>> play;  // instrument name -> pattern names
};

struct TrackDescription {
    std::string name;   // file stem of the rendered files
    std::string title;  // shown to players
    std::string style;
    double bpm = 120.0;
    double tail = 2.0;        // seconds of audio after the last bar (echoes and reverb ring out)
    float reverbSize = 0.8f;  // 0..1 room size
    float reverbDamp = 0.4f;
    std::vector<Instrument> instruments;                             // in description order
    std::map<std::string, std::map<std::string, Pattern>> patterns;  // instrument -> name -> pattern
    std::vector<Section> sections;

    int TotalBars() const {
        int bars = 0;
        for (const Section& s : sections)
            bars += s.bars;
        return bars;
    }
    int TotalBeats() const { return TotalBars() * kBeatsPerBar; }
    int TotalSteps() const { return TotalBars() * kStepsPerBar; }
    const Instrument* FindInstrument(const std::string& instrumentName) const {
        for (const Instrument& i : instruments)
            if (i.name == instrumentName) return &i;
        return nullptr;
    }
};

}  // namespace sb::compose
