// The beat tracking library (aubio), opened the first time a song is analysed rather than linked into
// the program: it brings the whole of FFmpeg and about a hundred libraries with it, which every start
// of the game would otherwise load and relocate (about 45 ms and 22 MB of resident pages) for a
// feature only an import uses. The functions the analysis calls, resolved once; a missing library is
// reported with the loader's reason.
#pragma once
#include <aubio/aubio.h>

#include <string>

namespace sb::import {

struct AubioLibrary {
    aubio_tempo_t* (*newTempo)(const char_t*, uint_t, uint_t, uint_t) = nullptr;
    void (*tempoDo)(aubio_tempo_t*, const fvec_t*, fvec_t*) = nullptr;
    smpl_t (*tempoLastS)(const aubio_tempo_t*) = nullptr;
    void (*delTempo)(aubio_tempo_t*) = nullptr;
    aubio_onset_t* (*newOnset)(const char_t*, uint_t, uint_t, uint_t) = nullptr;
    void (*onsetDo)(aubio_onset_t*, const fvec_t*, fvec_t*) = nullptr;
    smpl_t (*onsetLastS)(const aubio_onset_t*) = nullptr;
    uint_t (*onsetSetThreshold)(aubio_onset_t*, smpl_t) = nullptr;
    uint_t (*onsetSetMinioiMs)(aubio_onset_t*, smpl_t) = nullptr;
    void (*delOnset)(aubio_onset_t*) = nullptr;
    fvec_t* (*newFvec)(uint_t) = nullptr;
    void (*delFvec)(fvec_t*) = nullptr;

    // The library, loaded on the first call (thread-safe); nullptr with `error` set when it or one of
    // its functions cannot be found. The library stays loaded for the rest of the process.
    static const AubioLibrary* Get(std::string& error);
};

}  // namespace sb::import
