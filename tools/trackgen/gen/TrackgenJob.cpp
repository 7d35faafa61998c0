/*
 * Generates the level files and their catalogue, then either writes them or checks them against
 * those on disk. GenerateAll builds every text in memory, reading the catalogue, then each track's
 * plan and the beat sheet that plan names. RunTrackgen takes that result and touches the output
 * folder only if it has no problems. Failures are collected as messages, so one run can report
 * several broken tracks.
 */
#include "trackgen/gen/TrackgenJob.h"

#include <fstream>
#include <set>
#include <system_error>

#include "content/layout/BeatSheet.h"
#include "content/layout/LevelGenerator.h"
#include "content/layout/TrackJson.h"
#include "content/layout/TrackPlan.h"
#include "gameplay/LevelsCollection.h"
#include "platform/assets/AssetFile.h"
#include "platform/assets/JsonReader.h"

namespace sb::trackgen {

using namespace sb::layout;
namespace {

namespace fs = std::filesystem;

constexpr const char* kCatalogueFile = "LevelsCollection.json";

// Runs the chain from file to text to JSON to record and returns the first error. `T` needs a
// static FromJson; `shown` is the name used in messages in place of the full path, and the file's
// stem goes along as part of the source.
template <class T>
LoadResult<T> ReadRecord(const fs::path& file, const std::string& shown) {
    auto text = ReadAssetFile(file, shown);
    if (!text) return text.Error();
    auto json = ParseJson(text.Value(), shown);
    if (!json) return json.Error();
    return T::FromJson(json.Value(), AssetSource{shown, file.stem().string()});
}

// The catalogue description: track names in play order; null keeps an empty slot (test catalogues).
struct CatalogueDescription {
    std::vector<std::string> tracks;  // "" for an empty slot

    static LoadResult<CatalogueDescription> FromJson(const nlohmann::json& json, const AssetSource& source) {
        JsonReader reader(source.file);
        JsonNode root = reader.Root(json);
        CatalogueDescription c;
        if (root.ExpectObject({"tracks"}))
            c.tracks = root["tracks"].Array([](JsonNode n) { return n.String(); },
                                            {.minCount = 1, .nullEntries = true});
        if (reader.Failed()) return reader.Error();
        return c;
    }
};

// A file that cannot be opened counts as different, so a missing one gets written, or reported
// when checking.
bool SameBytes(const fs::path& file, const std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::string disk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return disk == text;
}

// Writes beside the target and then renames, so a write that fails halfway leaves the old file as
// it was. An error creating the folder is not tested here, because opening the temporary file then
// fails and is caught by the flush.
bool WriteFile(const fs::path& file, const std::string& text) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    fs::path temporary = file;
    temporary += ".tmp";
    {
        // The inner block closes the stream before the rename, and the explicit flush brings out
        // write errors that buffering would hide until then.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) return false;
    }
    fs::rename(temporary, file, ec);
    return !ec;
}

}  // namespace

TrackgenPaths TrackgenPaths::UnderRoot(const fs::path& root) {
    return {root / "tools/trackgen/catalogue.json", root / "tools/trackgen/tracks", root / "assets/Music",
            root / "assets/Levels"};
}

// A broken catalogue ends the job, while a broken track is only noted and skipped. Nothing is
// written to disk here.
TrackgenResult GenerateAll(const TrackgenPaths& paths) {
    TrackgenResult result;
    auto catalogue = ReadRecord<CatalogueDescription>(paths.catalogue, paths.catalogue.filename().string());
    if (!catalogue) {
        result.problems.push_back(catalogue.Error().Message());
        return result;
    }
    LevelsCollection collection;
    std::set<std::string> seen;
    for (const std::string& name : catalogue->tracks) {
        if (name.empty()) {
            // An empty slot keeps its place, so later tracks hold their positions: a list of A,
            // null and B gives three entries in the collection but only two level files.
            collection.LevelDatasets.emplace_back();
            continue;
        }
        // A second listing would produce the same file name twice.
        if (!seen.insert(name).second) {
            result.problems.push_back(paths.catalogue.filename().string() + ": tracks: \"" + name +
                                      "\" is listed twice");
            continue;
        }
        const std::string planFile = "tracks/" + name + ".json";
        auto plan = ReadRecord<TrackPlan>(paths.tracks / (name + ".json"), planFile);
        if (!plan) {
            result.problems.push_back(plan.Error().Message());
            continue;
        }
        // The plan, not the track name, decides which beat sheet is read, so several tracks can
        // share one piece of music.
        const std::string beatsFile = plan->music + ".beats.json";
        auto sheet = ReadRecord<BeatSheet>(paths.music / beatsFile, "Music/" + beatsFile);
        if (!sheet) {
            result.problems.push_back(sheet.Error().Message());
            continue;
        }
        auto track = GenerateTrack(sheet.Value(), plan.Value(), planFile);
        if (!track) {
            result.problems.push_back(track.Error().Message());
            continue;
        }
        result.files.push_back({name + ".json", TrackJsonText(track.Value())});
        collection.LevelDatasets.emplace_back("Levels/" + name + ".json");
    }
    // Added even when tracks have failed, and is then incomplete; callers have to look at the
    // problems before using the files.
    result.files.push_back({kCatalogueFile, CatalogueJsonText(collection)});
    return result;
}

TrackgenResult RunTrackgen(const TrackgenPaths& paths, TrackgenMode mode, std::ostream* progress) {
    TrackgenResult result = GenerateAll(paths);
    // A failed track would leave the catalogue pointing at a stale file: write nothing then.
    if (!result.Ok()) return result;
    std::set<std::string> produced;
    for (const GeneratedFile& f : result.files) {
        produced.insert(f.name);
        const fs::path file = paths.levelsOut / f.name;
        // Unchanged files are not rewritten, which keeps their modification times.
        const bool same = SameBytes(file, f.text);
        if (mode == TrackgenMode::Check) {
            if (!same) result.problems.push_back("Levels/" + f.name + " differs from a fresh generation");
        } else if (!same) {
            // A failed write is noted and the loop goes on to the remaining files. `progress` may
            // be null, and then nothing is printed.
            if (!WriteFile(file, f.text))
                result.problems.push_back("Levels/" + f.name + ": cannot write " + file.string());
            else if (progress)
                *progress << "wrote Levels/" << f.name << "\n";
        }
    }
    // The loop above can't see files that nothing generates any more, so a check also looks for
    // leftover .json files directly in the folder. Write mode neither reports nor deletes them.
    if (mode == TrackgenMode::Check) {
        std::error_code ec;
        // The error code versions keep a missing or unreadable folder from throwing; the scan
        // simply ends, and absent files have already been reported above as differing.
        for (fs::directory_iterator it(paths.levelsOut, ec), end; !ec && it != end; it.increment(ec))
            if (it->path().extension() == ".json" && !produced.contains(it->path().filename().string()))
                result.problems.push_back(
                    "Levels/" + it->path().filename().string() +
                    " is not produced by trackgen (add it to the catalogue or remove it)");
    }
    return result;
}

}  // namespace sb::trackgen
