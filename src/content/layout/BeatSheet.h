// The beat grid that ships next to a music file (assets/Music/<name>.beats.json, written by the
// composer): tempo, the time of beat 0, how many beats the song has, which beats carry an accent
// (a kick, snare or clap on the beat), the 16th steps of every kick and of every snare or clap (the
// hits a platform may land on), and the song's sections with the instruments each one plays. Only
// what track generation reads is kept.
#pragma once
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/AssetSource.h"
#include "platform/assets/LoadResult.h"

namespace sb::layout {

struct SongSection {
    std::string name;
    int startBeat = 0;
    int beats = 0;
    std::vector<std::string> instruments;

    bool Contains(int beat) const { return beat >= startBeat && beat < startBeat + beats; }
};

struct BeatSheet {
    std::string name;   // file stem of the music
    std::string title;  // shown to players
    std::string audio;  // file name of the music, next to the beats file
    double bpm = 120.0;
    double offset = 0.0;  // seconds from the start of the audio to beat 0
    int stepsPerBeat = 4;
    int beats = 0;
    double duration = 0.0;  // seconds of audio
    std::set<int> accents;  // beats with an accented onset
    std::set<int> kickSteps, snareSteps;
    std::vector<SongSection> sections;  // in song order, covering the beats
    // The audio opens with music before beat 0 that carries no hit a platform may land on (the intro
    // of an imported song, kept whole): the ball waits on the first platform through it, which stands
    // over no hit, and lands first on beat 0 (or the first hit after it a jump can reach). The
    // composer's files never have one: their first platform is on a hit at the start of the audio.
    bool leadIn = false;

    // The section holding `beat` (the last one for beats past the end).
    const SongSection& SectionOf(int beat) const;
    // A section whose drums have no backbeat (no snare or clap hit; at most a kick's pulse): the
    // generator lays rides and slides over it.
    bool IsCalm(const SongSection& section) const;
    // Whether a kick, snare or clap hit (no ghost note) falls on `beat`.
    bool HitOnBeat(int beat) const;
    // Seconds from the start of the audio to the nearest kick, snare or clap hit from `seconds`.
    double DistanceToHit(double seconds) const;

    static LoadResult<BeatSheet> FromJson(const nlohmann::json& json, const AssetSource& source);
};

}  // namespace sb::layout
