/*
 * Takes each description from its JSON file to finished bytes, then writes them or compares them
 * with the disk. RunFolder does this once for tracks and once for sounds: it selects the files,
 * has RenderFolder render them on a few threads, and passes the outcomes one by one to Deliver.
 * Rendering errors travel as text in the outcome, so one bad description does not stop the rest.
 * The names gathered on the way let a full check find files that nothing produces any more.
 */
#include "compose/synth/ComposeJob.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <iomanip>
#include <set>
#include <system_error>
#include <thread>

#include "compose/synth/AudioEncoder.h"
#include "compose/synth/BeatsFile.h"
#include "compose/synth/ComposeError.h"
#include "compose/synth/Dsp.h"
#include "compose/synth/MixMeter.h"
#include "compose/synth/SoundEffectParser.h"
#include "compose/synth/SoundEffectRenderer.h"
#include "compose/synth/TrackParser.h"
#include "compose/synth/TrackRenderer.h"

namespace sb::compose {
namespace fs = std::filesystem;
namespace {

// Each track in flight holds a few full-length stereo buffers (about 30 MB each), so only a few
// render at once.
constexpr size_t kMaxWorkers = 4;
// The shipped files' true peak, with a margin under the -1 dBTP a player's decoder may clip above.
constexpr double kMaxTruePeakDb = -1.2;
// Bounds the search for a low enough peak; the last attempt's encoding is used as it is.
constexpr int kMasteringAttempts = 4;

std::vector<fs::path> Descriptions(const fs::path& dir) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    if (ec) throw ComposeError(dir.string() + ": cannot list the folder: " + ec.message());
    // Directory order is unspecified; sorting gives progress lines and problems the same order on
    // each run.
    std::sort(files.begin(), files.end());
    return files;
}

bool Wanted(const ComposeOptions& options, const std::string& stem) {
    return options.only.empty() ||
           std::find(options.only.begin(), options.only.end(), stem) != options.only.end();
}

std::vector<uint8_t> ReadBytes(const fs::path& file, bool& exists) {
    std::ifstream in(file, std::ios::binary);
    // Tells only whether the file could be opened, so one that exists but cannot be read is also
    // reported as missing.
    exists = static_cast<bool>(in);
    if (!in) return {};
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes through a temporary file and a rename, so an interrupted run never leaves half a file.
void WriteBytes(const fs::path& file, const std::vector<uint8_t>& bytes) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    // Beside the target, so the rename stays within one file system.
    const fs::path temp = file.string() + ".tmp";
    {
        // The inner block closes the stream before the rename, because Windows does not rename a
        // file that is open like this. A folder that could not be created above also shows up
        // here, as a failed write.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) throw ComposeError(temp.string() + ": cannot write the file");
    }
    fs::rename(temp, file, ec);
    if (ec) {
        fs::remove(temp, ec);
        throw ComposeError(file.string() + ": cannot replace the file");
    }
}

void Deliver(const std::vector<RenderedFile>& files, const fs::path& dir, const ComposeOptions& options,
             ComposeResult& result) {
    // In write mode the first failure throws and leaves the remaining files of this description
    // unwritten. In check mode differences are only recorded, so each file is compared.
    for (const RenderedFile& f : files) {
        const fs::path target = dir / f.name;
        if (options.mode == ComposeMode::Write) {
            WriteBytes(target, f.bytes);
            continue;
        }
        bool exists = false;
        const std::vector<uint8_t> onDisk = ReadBytes(target, exists);
        if (!exists) {
            result.problems.push_back(target.string() + ": missing (run the music target to render it)");
        } else if (onDisk != f.bytes) {
            result.problems.push_back(target.string() + ": differs from a fresh render (" +
                                      std::to_string(onDisk.size()) + " bytes on disk, " +
                                      std::to_string(f.bytes.size()) + " rendered)");
        }
    }
}

// Rendered files in an output folder that no description produces any more.
void ReportStale(const fs::path& dir, const std::set<std::string>& produced,
                 std::initializer_list<std::string_view> suffixes, ComposeResult& result) {
    std::error_code ec;
    // If the folder cannot be opened, the error code makes the loop empty and nothing is reported
    // as stale.
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        bool rendered = false;
        for (std::string_view s : suffixes)
            rendered = rendered ||
                       (name.size() > s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0);
        // Files with other endings are left alone: song.beats.json is looked at, song.json is not.
        if (rendered && !produced.count(name))
            result.problems.push_back(entry.path().string() + ": no description renders this file");
    }
}

// What rendering one description gave: its files, or the reason it could not be rendered.
struct Outcome {
    std::string stem;
    std::vector<RenderedFile> files;
    std::string error;
    double seconds = 0;
};

// Renders every wanted description of a folder, several at once (each is independent and
// deterministic, so the order of work changes nothing in the output), and returns the outcomes in
// file order.
template <typename Load, typename Render>
std::vector<Outcome> RenderFolder(const std::vector<fs::path>& files, Load load, Render render) {
    // One slot per file, made before the threads start. A worker writes only to the slot of the
    // index it drew, so the slots need no lock and the vector must not be resized while they run.
    std::vector<Outcome> outcomes(files.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        // The atomic increment hands out each index once, and a worker that finishes early simply
        // draws the next.
        for (size_t i = next++; i < files.size(); i = next++) {
            Outcome& out = outcomes[i];
            out.stem = files[i].stem().string();
            const auto start = std::chrono::steady_clock::now();
            try {
                const auto description = load(files[i]);
                // Output files are named after the description, but selection and stale names go
                // by the file name, so the two must agree.
                if (description.name != out.stem)
                    throw ComposeError(files[i].string() + ": name \"" + description.name +
                                       "\" must match the file name");
                out.files = render(description);
            } catch (const std::exception& e) {
                // An exception leaving a thread's function would end the whole program, so it is
                // turned into text here.
                out.error = e.what();
            }
            out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
    };
    // hardware_concurrency may return 0 when the number is unknown.
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    // Two files on eight cores give two workers, twenty files give four. With no files it is zero;
    // the work call below then finds nothing to draw.
    const size_t workers = std::min<size_t>({files.size(), hardware, kMaxWorkers});
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread is a worker too.
    for (size_t w = 1; w < workers; ++w)
        threads.emplace_back(work);
    work();
    for (std::thread& t : threads)
        t.join();
    return outcomes;
}

template <typename Load, typename Render>
void RunFolder(const fs::path& in, const fs::path& out, const ComposeOptions& options, ComposeResult& result,
               std::set<std::string>& produced, Load load, Render render) {
    std::vector<fs::path> files;
    try {
        for (const fs::path& f : Descriptions(in))
            if (Wanted(options, f.stem().string())) files.push_back(f);
    } catch (const ComposeError& e) {
        result.problems.push_back(e.what());
        return;
    }
    // All rendering has ended and the threads are joined before the first file is delivered. The
    // shared result, the name set and the progress stream are therefore used by one thread only.
    for (const Outcome& outcome : RenderFolder(files, load, render)) {
        if (!outcome.error.empty()) {
            // Keep the names this description would have produced, so they are not called stale.
            for (const char* suffix : {".ogg", ".beats.json", ".wav"})
                produced.insert(outcome.stem + suffix);
            result.problems.push_back(outcome.error);
            continue;
        }
        // Recorded before delivery, so a file that fails to be written is not also called stale.
        for (const RenderedFile& f : outcome.files)
            produced.insert(f.name);
        try {
            Deliver(outcome.files, out, options, result);
        } catch (const ComposeError& e) {
            result.problems.push_back(e.what());
            continue;
        }
        // Counts descriptions rendered and delivered or compared; a difference found in check mode
        // does not lower it.
        ++result.rendered;
        if (options.progress) {
            *options.progress << (options.mode == ComposeMode::Write ? "rendered " : "checked ")
                              << outcome.stem << " in " << std::fixed << std::setprecision(2)
                              << outcome.seconds << " s\n";
        }
    }
}

}  // namespace

ComposePaths ComposePaths::UnderRoot(const fs::path& root) {
    return {root / "tools/compose/tracks", root / "tools/compose/sounds", root / "assets/Music",
            root / "assets/Sounds"};
}

std::vector<RenderedFile> RenderTrackFiles(const TrackDescription& track) {
    RenderOptions raw;
    // The track is rendered once without mastering, so only the mastering and encoding are
    // repeated below.
    raw.master = false;
    const RenderedTrack rendered = RenderTrack(track, raw);
    const std::string audioName = track.name + ".ogg";
    // Master, encode, and measure the decoded file's true peak (encoding moves peaks); while it is
    // above the limit, master again with the ceiling lowered by the excess.
    double ceiling = kLimiterCeilingDb;
    std::vector<uint8_t> encoded;
    for (int attempt = 0; attempt < kMasteringAttempts; ++attempt) {
        // MasterMix changes the buffer it is given, so each attempt starts from a fresh copy;
        // otherwise the mastering would pile up.
        StereoBuffer mastered = rendered.audio;
        MasterMix(mastered, kSampleRate, ceiling);
        encoded = EncodeOggVorbis(mastered, kSampleRate, kVorbisQuality, HashName(track.name.c_str()));
        const double peak = MeasureLoudness(DecodeAudio(encoded).audio, kSampleRate).truePeakDb;
        if (peak <= kMaxTruePeakDb) break;
        // With a decoded peak of -0.7 dB the excess over -1.2 is 0.5, and the ceiling drops by
        // 0.6. The extra 0.1 leaves room for the peaks the next encoding moves. The reductions add
        // up over the attempts.
        ceiling -= peak - kMaxTruePeakDb + 0.1;
    }
    std::vector<RenderedFile> files;
    files.push_back({audioName, std::move(encoded)});
    // The length comes from the raw render, not from the decoded Ogg file.
    const std::string beats = BeatsJson(track, audioName, rendered.audio.Frames(), kSampleRate);
    files.push_back({track.name + ".beats.json", std::vector<uint8_t>(beats.begin(), beats.end())});
    return files;
}

std::vector<RenderedFile> RenderSoundFiles(const SoundEffect& effect) {
    return {{effect.name + ".wav", EncodeWav16(RenderSoundEffect(effect, kSampleRate), kSampleRate)}};
}

ComposeResult RunCompose(const ComposePaths& paths, const ComposeOptions& options) {
    ComposeResult result;
    // Kept apart because each output folder is compared only with the names made for it.
    std::set<std::string> music, sounds;
    RunFolder(paths.tracks, paths.musicOut, options, result, music, LoadTrackDescription, RenderTrackFiles);
    RunFolder(paths.sounds, paths.soundsOut, options, result, sounds, LoadSoundEffect, RenderSoundFiles);
    // With names given, the sets hold only the selected descriptions, and the files of all others
    // would look stale.
    if (options.mode == ComposeMode::Check && options.only.empty()) {
        // Includes .flac, which no renderer here writes, so such a file in the music folder is
        // always reported.
        ReportStale(paths.musicOut, music, {".ogg", ".flac", ".beats.json"}, result);
        ReportStale(paths.soundsOut, sounds, {".wav", ".ogg"}, result);
    }
    return result;
}

}  // namespace sb::compose
