// A track made from a song of the player's: decodes the file (anything libsndfile reads), finds its
// beat grid and its percussive hits with aubio, cuts a long song to its strongest 90 s (a shorter one
// is kept whole, its intro too: the ball waits through it on the first platform), lays the
// platforms on the strong hits of the grid with the shipped tracks' layout rules (content/layout),
// and writes the track asset, an Ogg copy of the music and the player catalogue's entry under the data
// folder's `imported/`. The track's GUID comes from the file's bytes, so importing the same file again
// replaces its track. A song that cannot make a track is refused with one line, and nothing is written.
#pragma once
#include <filesystem>
#include <string>

#include "gameplay/SongDifficulty.h"
#include "import/BeatGrid.h"

namespace sb::import {

struct ImportRequest {
    std::filesystem::path file;
    std::filesystem::path dataDir;
    SongDifficulty difficulty = SongDifficulty::Normal;
    std::string name;  // shown on the menus; empty: the file's stem
};

struct ImportResult {
    bool ok = false;
    std::string line;  // the one line to print: the track's summary, or why the song was refused
    std::string guid;
    std::string songName;
    double bpm = 0.0;
    int platforms = 0;
    double duration = 0.0;     // seconds of the track's music
    double sourceStart = 0.0;  // where in the song the track's music starts (seconds)
    BeatGrid grid;             // in the track's music's time, beat 0 on its first strong hit
};

// The shortest song a track is made from, the longest kept whole, and the length a longer one is cut to.
constexpr double kMinSongSeconds = 20.0;
constexpr double kMaxSongSeconds = 95.0;
constexpr double kCutSeconds = 90.0;

ImportResult ImportTrack(const ImportRequest& request);

}  // namespace sb::import
