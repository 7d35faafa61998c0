/*
 * Measures finished tracks and sound effects, compares the tracks with limits and prints the
 * results as Markdown tables. MeasureShippedMusic drives the track path: worker threads load a
 * description, decode its audio file and call MeasureTrackFigures, which also renders and measures
 * a lone hit per drum. Back on the calling thread, the results pass through FigureProblems and a
 * comparison of loudness across the set. A file that fails becomes a line in the problem list
 * instead of stopping the run. SoundsTable is a separate path that reports on effects without
 * applying limits.
 */
#include "compose/synth/MusicFigures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <atomic>
#include <fstream>
#include <thread>

#include "compose/synth/AudioEncoder.h"
#include "compose/synth/ComposeError.h"
#include "compose/synth/ComposeJob.h"
#include "compose/synth/TrackParser.h"
#include "compose/synth/TrackRenderer.h"

namespace sb::compose {
namespace {

// Rounding is for display only, since the limits are tested on the full values. A band figure of
// -11.98 against a limit of -12.0 therefore fails although both print as -12.0.
std::string Fixed(double v, int digits = 1) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", digits, v);
    return text;
}

}  // namespace

// Works on a copy of the track, so instruments and effect settings stay as they are while the
// patterns and sections are replaced by one bar with one hit. The pattern key "single" must match
// the name the section refers to.
StereoBuffer RenderSingleHit(const TrackDescription& track, const std::string& instrument, int rate) {
    TrackDescription single = track;
    // The hit sits on step 0 so that times in the envelope can be counted from the start of the
    // buffer. Its velocity 1.0 equals that of an X in a step string.
    Pattern hit{"single", {PatternEvent{0, 1, 1.0f, {}}}};
    single.patterns = {{instrument, {{"single", hit}}}};
    single.sections = {Section{"hit", 1, {{instrument, {"single"}}}}};
    RenderOptions options;
    options.sampleRate = rate;
    // The hit figures are level differences within this one buffer, so they need no loudness
    // normalisation.
    options.master = false;
    return RenderTrack(single, options).audio;
}

// Takes both figures from one envelope of the hit's high band. If the envelope is empty,
// dropAt250ms stays 0, which is under the default minimum of 20 dB, so FigureProblems reports the
// hit.
HitFigure MeasureHit(const TrackDescription& track, const std::string& instrument,
                     const FigureLimits& limits) {
    const StereoBuffer audio = RenderSingleHit(track, instrument, kSampleRate);
    const BandEnvelope envelope = MeasureBandEnvelope(audio, kSampleRate, limits.hitLowHz, limits.hitHighHz);
    HitFigure figure;
    figure.instrument = instrument;
    figure.holdSeconds = HoldSeconds(envelope, limits.hitDropDb);
    if (!envelope.levelDb.empty()) {
        // The 0.03 s window repeats the default attackSeconds of HoldSeconds; change both together
        // or the two figures start from different levels. With a hop of 128 samples at 48 kHz,
        // 0.03 s is 11.25 hops, which gives 12 + 1 = 13 frames. The clamp keeps the search inside
        // a shorter envelope.
        const size_t attack = std::min<size_t>(
            envelope.levelDb.size(), static_cast<size_t>(std::ceil(0.03 / envelope.hopSeconds)) + 1);
        const double start = *std::max_element(envelope.levelDb.begin(), envelope.levelDb.begin() + attack);
        // Counted from the start of the buffer, not from the loudest frame. At the same hop and
        // rate, 0.25 s is 93.75 hops, so frame 94 is read.
        const size_t at = static_cast<size_t>(std::lround(0.25 / envelope.hopSeconds));
        // An envelope that ends earlier counts as silence at -300 dB, so a very short hit passes.
        // Otherwise a start of -20 dB and a level of -45 dB give a drop of 25 dB.
        figure.dropAt250ms = start - (at < envelope.levelDb.size() ? envelope.levelDb[at] : -300.0);
    }
    return figure;
}

// The mix figures come from the decoded file, but the hits are rendered afresh from the
// description, so they reflect the current synth. With measureHits off, the hit list stays empty
// and FigureProblems has no hits to check.
TrackFigures MeasureTrackFigures(const TrackDescription& track, const StereoBuffer& decoded, int rate,
                                 const FigureLimits& limits) {
    TrackFigures figures;
    figures.name = track.name;
    figures.mix = MeasureMix(decoded, rate);
    for (const Instrument& i : track.instruments)
        if (limits.measureHits && IsDrum(i.kind)) figures.hits.push_back(MeasureHit(track, i.name, limits));
    return figures;
}

// The checks are independent, so one track can add several lines, and a value exactly on a limit
// passes. With the defaults, -17.0 LUFS is accepted and -17.1 is not.
std::vector<std::string> FigureProblems(const TrackFigures& f, const FigureLimits& limits) {
    std::vector<std::string> problems;
    const std::string name = f.name + ": ";
    if (f.mix.highVersusMidDb > limits.maxHighVersusMidDb)
        problems.push_back(name + "the 8-16 kHz band is " + Fixed(f.mix.highVersusMidDb) +
                           " dB against the mids (at most " + Fixed(limits.maxHighVersusMidDb) + ")");
    if (std::fabs(f.mix.loudness.integratedLufs - limits.targetLufs) > limits.lufsTolerance)
        problems.push_back(name + "integrated loudness " + Fixed(f.mix.loudness.integratedLufs) + " LUFS (" +
                           Fixed(limits.targetLufs) + " +/- " + Fixed(limits.lufsTolerance) + ")");
    // Two digits here, because a peak of -0.97 would print as -1.0 with one and look as if it met
    // the limit.
    if (f.mix.loudness.truePeakDb > limits.maxTruePeakDb)
        problems.push_back(name + "true peak " + Fixed(f.mix.loudness.truePeakDb, 2) + " dBTP (at most " +
                           Fixed(limits.maxTruePeakDb) + ")");
    for (const HitFigure& h : f.hits) {
        if (h.dropAt250ms < limits.minDropAt250ms)
            problems.push_back(name + h.instrument + ": the high band of a hit is " + Fixed(h.dropAt250ms) +
                               " dB down 250 ms after it (at least " + Fixed(limits.minDropAt250ms, 0) + ")");
        if (h.holdSeconds > limits.maxHitHold)
            problems.push_back(name + h.instrument + ": the high band of a hit holds within " +
                               Fixed(limits.hitDropDb, 0) + " dB of its start for " +
                               Fixed(h.holdSeconds * 1000.0, 0) + " ms (at most " +
                               Fixed(limits.maxHitHold * 1000.0, 0) + ")");
    }
    return problems;
}

// Appends to `problems` without clearing it. A track outside the limits is still returned, while
// one that could not be loaded or decoded is left out of the result and of the loudness
// comparison.
std::vector<TrackFigures> MeasureShippedMusic(const ComposePaths& paths, const std::vector<std::string>& only,
                                              std::vector<std::string>& problems,
                                              const FigureLimits& limits) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(paths.tracks, ec)) {
        // `only` is matched against the stem of the description file, whereas the audio file is
        // found through the name inside the description.
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() == ".json" &&
            (only.empty() || std::find(only.begin(), only.end(), stem) != only.end()))
            files.push_back(entry.path());
    }
    // When the folder cannot be opened, the iterator equals the end iterator, so the loop above
    // does nothing and the error is reported here.
    if (ec) problems.push_back(paths.tracks.string() + ": cannot list the folder: " + ec.message());
    // Directory order is unspecified; sorting gives the table rows and problem lines a stable
    // order.
    std::sort(files.begin(), files.end());

    // Sized before the threads start, so a worker writes only to the slots of the index it drew
    // and the vectors need no lock.
    std::vector<TrackFigures> figures(files.size());
    std::vector<std::string> errors(files.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        // The atomic increment hands every index to a single worker. With 3 files the workers draw
        // 0, 1 and 2, and whoever draws 3 or more stops.
        for (size_t i = next++; i < files.size(); i = next++) {
            try {
                const TrackDescription track = LoadTrackDescription(files[i]);
                const fs::path audioFile = paths.musicOut / (track.name + ".ogg");
                std::ifstream in(audioFile, std::ios::binary);
                if (!in) throw ComposeError(audioFile.string() + ": missing");
                const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                                 std::istreambuf_iterator<char>());
                const DecodedAudio decoded = DecodeAudio(bytes);
                figures[i] = MeasureTrackFigures(track, decoded.audio, decoded.sampleRate, limits);
            } catch (const std::exception& e) {
                // An exception leaving a thread function would end the program, so its text is
                // kept for the calling thread to report.
                errors[i] = e.what();
            }
        }
    };
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1. Ten files
    // on 8 cores use 4 workers.
    const size_t workers =
        std::min<size_t>({files.size(), std::max(1u, std::thread::hardware_concurrency()), 4});
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread is a worker too.
    for (size_t w = 1; w < workers; ++w)
        threads.emplace_back(work);
    work();
    // The results may be read only after the joins.
    for (std::thread& t : threads)
        t.join();

    std::vector<TrackFigures> measured;
    for (size_t i = 0; i < files.size(); ++i) {
        if (!errors[i].empty()) {
            problems.push_back(errors[i]);
            continue;
        }
        // Must run before figures[i] is moved from below.
        for (std::string& p : FigureProblems(figures[i], limits))
            problems.push_back(std::move(p));
        measured.push_back(std::move(figures[i]));
    }
    // Switching tracks never jumps in level.
    if (measured.size() > 1) {
        // Tracks can each be within tolerance and still differ too much: -16.6 and -15.4 LUFS both
        // pass the default 1.0 around -16, but are 1.2 LU apart.
        auto [quiet, loud] = std::minmax_element(measured.begin(), measured.end(), [](auto& a, auto& b) {
            return a.mix.loudness.integratedLufs < b.mix.loudness.integratedLufs;
        });
        const double spread = loud->mix.loudness.integratedLufs - quiet->mix.loudness.integratedLufs;
        if (spread > limits.maxLoudnessSpread)
            problems.push_back(quiet->name + " and " + loud->name + " are " + Fixed(spread) +
                               " LU apart (at most " + Fixed(limits.maxLoudnessSpread) + ")");
    }
    return measured;
}

std::string SoundsTable(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".wav") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::string out = "| sound | loudest momentary loudness | true peak |\n|---|---|---|\n";
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        try {
            const DecodedAudio sound = DecodeAudio(bytes);
            // The row is built completely before it is appended, so a failed measurement leaves no
            // partial row, and the handler writes one with the error text instead.
            out += "| " + file.stem().string() + " | " +
                   Fixed(MaxMomentaryLoudness(sound.audio, sound.sampleRate)) + " LUFS | " +
                   Fixed(MeasureLoudness(sound.audio, sound.sampleRate).truePeakDb) + " dBTP |\n";
        } catch (const std::exception& e) {
            out += "| " + file.stem().string() + " | " + e.what() + " | |\n";
        }
    }
    return out;
}

// The heading spells out 10 dB and 6-16 kHz as fixed text matching the defaults in FigureLimits,
// so it has to be edited along with them.
std::string FiguresTable(const std::vector<TrackFigures>& figures) {
    std::string out =
        "| track | 8-16 kHz vs 250-2000 Hz | integrated loudness | true peak | longest hit hold (10 dB, 6-16 "
        "kHz) "
        "| least hit drop at 250 ms |\n|---|---|---|---|---|---|\n";
    for (const TrackFigures& f : figures) {
        // The worst drum for each of the two hit figures, which need not be the same one. Both
        // stay null for a track without measured hits, and the cells then show "-".
        const HitFigure *slowest = nullptr, *brightest = nullptr;
        for (const HitFigure& h : f.hits) {
            if (!slowest || h.holdSeconds > slowest->holdSeconds) slowest = &h;
            if (!brightest || h.dropAt250ms < brightest->dropAt250ms) brightest = &h;
        }
        out += "| " + f.name + " | " + Fixed(f.mix.highVersusMidDb) + " dB | " +
               Fixed(f.mix.loudness.integratedLufs) + " LUFS | " + Fixed(f.mix.loudness.truePeakDb, 1) +
               " dBTP | " +
               (slowest ? slowest->instrument + " " + Fixed(slowest->holdSeconds * 1000.0, 0) + " ms" : "-") +
               " | " +
               (brightest ? brightest->instrument + " " + Fixed(brightest->dropAt250ms) + " dB" : "-") +
               " |\n";
    }
    return out;
}

}  // namespace sb::compose
