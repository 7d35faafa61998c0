#include "import/TrackImporter.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "content/layout/BeatSheet.h"
#include "content/layout/LayoutRandom.h"
#include "content/layout/LevelGenerator.h"
#include "content/layout/NameGuid.h"
#include "content/layout/TrackJson.h"
#include "content/layout/TrackPlan.h"
#include "import/BeatAnalysis.h"
#include "import/OggWriter.h"
#include "import/SongWindow.h"
#include "levels/PlayerCatalogue.h"
#include "platform/audio/AudioClip.h"
#include "platform/prefs/AtomicFileWriter.h"

namespace sb::import {
namespace {

namespace fs = std::filesystem;

// Onsets this close to a grid beat are hits on that beat.
constexpr double kOnBeat = 0.020;
// Beats per section of an imported song (four bars of four): the unit the layout varies over.
constexpr int kSectionBeats = 16;
// How far into the kept stretch the track's first hit may come.
constexpr double kMaxLeadIn = 30.0;
// The fades of a cut song: a ramp against a click, and a fade-out to close it.
constexpr double kCutFadeIn = 0.005;
constexpr double kCutFadeOut = 3.0;
// The styles a player track takes its look from, chosen by its GUID.
constexpr const char* kStyles[] = {"Basalt", "Chrome", "Cirrus",   "Moss",
                                   "Pixel",  "Quartz", "Rustwire", "Velvet"};

ImportResult Refuse(const ImportRequest& request, const std::string& why) {
    ImportResult r;
    r.line = "cannot import " + request.file.filename().string() + ": " + why;
    return r;
}

std::string Sha256Hex(const std::vector<char>& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i)
        hex += kHex[digest[i] >> 4], hex += kHex[digest[i] & 15];
    return hex;
}

std::string Clock(double seconds) {
    const long total = std::lround(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
    return text;
}

// A name a player typed: printable, one line, not too long.
std::string NameProblem(const std::string& name) {
    if (name.size() > 64) return "the name is longer than 64 characters";
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f) return "the name holds a control character";
    return "";
}

// The beat grid of the track's music as the layout reads it: the hits are the strong onsets on the
// grid's beats; the louder half of them make a section busy (simple platforms), a section with only
// the softer ones is calm (rides and slides).
layout::BeatSheet MakeSheet(const BeatGrid& grid, double start, double end, const std::vector<Onset>& onsets,
                            double threshold, int firstBeat) {
    layout::BeatSheet sheet;
    sheet.bpm = grid.Bpm();
    sheet.offset = std::max(0.0, grid.BeatTime(firstBeat) - start);
    sheet.stepsPerBeat = 4;
    sheet.duration = end - start;
    sheet.beats = static_cast<int>(std::floor((sheet.duration - sheet.offset) / grid.period)) + 1;
    std::vector<std::pair<int, double>> hits;
    for (const Onset& o : onsets) {
        if (o.strength < threshold || o.time < start - kOnBeat || o.time >= end) continue;
        const int beat = grid.NearestBeat(o.time);
        if (beat < firstBeat || std::abs(o.time - grid.BeatTime(beat)) > kOnBeat) continue;
        hits.emplace_back(beat - firstBeat, o.strength);
    }
    std::vector<double> strengths;
    for (const auto& h : hits)
        strengths.push_back(h.second);
    std::sort(strengths.begin(), strengths.end());
    const double loud = strengths.empty() ? 0.0 : strengths[strengths.size() / 2];
    for (const auto& [beat, strength] : hits) {
        if (beat >= sheet.beats) continue;
        sheet.kickSteps.insert(beat * sheet.stepsPerBeat);
        if (strength >= loud) sheet.snareSteps.insert(beat * sheet.stepsPerBeat);
        sheet.accents.insert(beat);
    }
    for (int b = 0; b < sheet.beats; b += kSectionBeats)
        sheet.sections.push_back(
            {"bars " + std::to_string(b / 4 + 1), b, std::min(kSectionBeats, sheet.beats - b), {}});
    return sheet;
}

}  // namespace

ImportResult ImportTrack(const ImportRequest& request) {
    if (std::string problem = NameProblem(request.name); !problem.empty()) return Refuse(request, problem);
    std::vector<char> bytes;
    {
        std::ifstream in(request.file, std::ios::binary);
        if (!in) return Refuse(request, "the file cannot be read");
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::shared_ptr<AudioClip> clip = AudioClip::Open(request.file);
    if (!clip) return Refuse(request, "the file does not decode as audio");
    const AudioClip::Samples samples = clip->Acquire();
    if (!samples || clip->FrameCount() == 0) return Refuse(request, "the file does not decode as audio");
    const int rate = clip->SampleRate();
    const int channels = clip->Channels();
    const double length = clip->LengthSeconds();
    char lasts[64];
    std::snprintf(lasts, sizeof lasts, "%.1f s", length);
    if (length < kMinSongSeconds)
        return Refuse(request, std::string("the song lasts ") + lasts + "; a track needs at least 20 s");

    const float* pcm = samples.Data();
    const auto frames = static_cast<size_t>(samples.Frames());
    std::vector<float> mono(frames);
    float peak = 0.0f;
    for (size_t f = 0; f < frames; ++f) {
        float sum = 0.0f;
        for (int c = 0; c < channels; ++c)
            sum += pcm[f * static_cast<size_t>(channels) + static_cast<size_t>(c)];
        mono[f] = sum / static_cast<float>(channels);
        peak = std::max(peak, std::abs(mono[f]));
    }
    if (peak < 1e-4f) return Refuse(request, "the song is silent");

    const BeatAnalysis analysis = AnalyseBeats(mono, rate);
    if (!analysis.unavailable.empty()) return Refuse(request, analysis.unavailable);
    const std::optional<BeatGrid> fitted = FitBeatGrid(analysis);
    if (!fitted) return Refuse(request, "no steady beat found");
    const BeatGrid& grid = *fitted;
    // Platforms want clearer hits than the grid fit: a hat or a bass note on an off-beat of a slow
    // song falls on the folded grid, but is not the hit a landing should sound on.
    const double threshold = 1.5 * StrongOnsetThreshold(analysis.onsets);

    // The stretch the track plays: a song kept whole plays from its start, its intro before the first
    // strong hit on the grid included (the ball waits through it on the first platform); a cut one
    // starts on that hit, the stretch having no intro of its own.
    const bool cut = length > kMaxSongSeconds;
    const double window = cut ? StrongestWindow(mono, rate, kCutSeconds) : 0.0;
    int firstBeat = 0;
    bool found = false;
    for (const Onset& o : analysis.onsets) {
        if (o.strength < threshold || o.time < window - kOnBeat) continue;
        if (o.time > window + kMaxLeadIn) break;
        const int beat = grid.NearestBeat(o.time);
        if (std::abs(o.time - grid.BeatTime(beat)) <= kOnBeat && grid.BeatTime(beat) >= 0.0) {
            firstBeat = beat;
            found = true;
            break;
        }
    }
    if (!found) return Refuse(request, "no steady beat found");
    const double firstHit = grid.BeatTime(firstBeat);
    const auto startFrame = cut ? static_cast<int64_t>(std::lround(firstHit * rate)) : int64_t{0};
    const double start = static_cast<double>(startFrame) / rate;
    const double end = cut ? std::min(length, start + kCutSeconds) : length;
    const auto endFrame = std::min<int64_t>(static_cast<int64_t>(frames), static_cast<int64_t>(end * rate));
    if (end - firstHit < kMinSongSeconds) {
        std::snprintf(lasts, sizeof lasts, "%.1f s", end - firstHit);
        return Refuse(request, std::string("the beat plays only ") + lasts + "; a track needs at least 20 s");
    }

    layout::BeatSheet sheet = MakeSheet(grid, start, end, analysis.onsets, threshold, firstBeat);
    sheet.leadIn = !cut && sheet.offset > 0.0;
    sheet.name = sheet.title = request.file.stem().string();
    const std::string guid = layout::NameGuid("imported:" + Sha256Hex(bytes));
    layout::TrackPlan plan;
    plan.name = guid;
    plan.music = request.file.stem().string();
    plan.songName = request.name.empty() ? request.file.stem().string() : request.name;
    plan.difficulty = request.difficulty;
    plan.speedScale = 4;
    plan.style = AssetRef(
        std::string("Styles/") +
        kStyles[layout::LayoutRandom::HashName(guid.data(), guid.size()) % std::size(kStyles)] + ".json");
    auto generated = layout::GenerateTrack(sheet, plan, request.file.filename().string());
    if (!generated) return Refuse(request, generated.Error().what);
    LevelDataset track = std::move(generated).Value();
    const std::string folder(PlayerCatalogue::kFolder);
    track.GUID = guid;
    track.AudioClipRef = AssetRef(folder + "/" + guid + ".ogg");

    // The music as the track plays it.
    std::vector<float> music(pcm + startFrame * channels, pcm + endFrame * channels);
    if (cut) ApplyFades(music, channels, rate, kCutFadeIn, kCutFadeOut);
    std::vector<float> encoded;
    int encodedChannels = channels;
    if (channels > 2) {  // more than stereo: the mono mix
        encoded.assign(mono.begin() + startFrame, mono.begin() + endFrame);
        if (cut) ApplyFades(encoded, 1, rate, kCutFadeIn, kCutFadeOut);
        encodedChannels = 1;
    } else {
        encoded = std::move(music);
    }

    const fs::path dir = request.dataDir / folder;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return Refuse(request, "cannot create " + dir.string() + ": " + ec.message());
    const fs::path oggFile = dir / (guid + ".ogg");
    const fs::path trackFile = dir / (guid + ".json");
    // A failure after the music is in place takes back only what this import added.
    const bool replacing = fs::exists(trackFile, ec);
    const fs::path oggTemp = dir / (guid + ".ogg.part");
    if (std::string error = WriteOgg(oggTemp, encoded, encodedChannels, rate); !error.empty())
        return Refuse(request, error);
    fs::rename(oggTemp, oggFile, ec);
    if (ec) {
        fs::remove(oggTemp, ec);
        return Refuse(request, "cannot write " + oggFile.string());
    }
    std::string error = AtomicFileWriter::Write(trackFile, layout::TrackJsonText(track), 0644);
    if (error.empty()) error = PlayerCatalogue::Add(request.dataDir, AssetRef(folder + "/" + guid + ".json"));
    if (!error.empty()) {
        if (!replacing) {
            fs::remove(oggFile, ec);
            fs::remove(trackFile, ec);
        }
        return Refuse(request, error);
    }

    ImportResult r;
    r.ok = true;
    r.guid = guid;
    r.songName = track.SongName;
    r.bpm = grid.Bpm();
    r.platforms = static_cast<int>(track.PlatformSettings.size());
    r.duration = end - start;
    r.sourceStart = start;
    r.grid = BeatGrid{grid.BeatTime(firstBeat) - start, grid.period};
    char line[512];
    std::snprintf(line, sizeof line, "imported \"%s\": %.2f BPM, %d platforms, %s", track.SongName.c_str(),
                  r.bpm, r.platforms, Clock(r.duration).c_str());
    r.line = line;
    return r;
}

}  // namespace sb::import
