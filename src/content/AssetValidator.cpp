/*
 * Walks an assets folder and collects what is wrong with it as a list of file, field and text. One
 * Validator does one run: templates first, then the catalogued tracks with their styles, materials
 * and music, then skins, a few built-in resources and finally the audio folders. JSON assets go
 * through Load and clips through CheckClip, which turn loader failures and captured log lines into
 * problems. Sets and maps kept for the whole run stop a shared file from being reported again for
 * each user. The order matters, because track checks need the template table and the folder sweeps
 * skip what a catalogue already covered.
 */
#include "content/AssetValidator.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <system_error>

#include "content/BallLook.h"
#include "content/ContentReferences.h"
#include "content/MaterialDescription.h"
#include "content/PlatformTemplateTable.h"
#include "content/TrackLayout.h"
#include "economy/SkinCollection.h"
#include "economy/SkinSettings.h"
#include "gameplay/LevelDataset.h"
#include "gameplay/LevelsCollection.h"
#include "gameplay/StyleSettings.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "toolkit/SDKSettings.h"
#include "ui/framework/DialogScreenSettings.h"
#include "ui/framework/ViewsStorage.h"

namespace sb {
namespace {

namespace fs = std::filesystem;

// Paths are relative to the assets root and use "/". The folder sweeps compare them as plain
// strings with folder + "/" + file name, so a catalogue constant must keep exactly that form to be
// left out of its own sweep.
constexpr const char* kTrackFolder = "Levels";
constexpr const char* kCatalogue = "Levels/LevelsCollection.json";
constexpr const char* kSkinFolder = "Skins";
constexpr const char* kSkinCatalogue = "Skins/SkinCollection.json";
constexpr const char* kAudioFolders[] = {"Music", "Sounds"};

// Builds the field name of a list entry: "SkyBoxes" and 2 give "SkyBoxes[2]".
std::string Indexed(const std::string& field, size_t i) {
    return field + "[" + std::to_string(i) + "]";
}

class Validator {
public:
    explicit Validator(fs::path root)
        : root_(std::move(root)), db_(root_, {.mode = AssetWorker::Mode::Inline}), refs_(root_) {}

    // Moves the collected problems out, so a Validator is good for one run only.
    std::vector<AssetError> Run() {
        std::error_code ec;
        // Without the folder the checks below would add a string of missing-file lines, so this
        // one problem ends the run. The error_code overload returns false instead of throwing.
        if (!fs::is_directory(root_, ec)) {
            Report(root_.string(), "", "assets folder not found");
            return std::move(problems_);
        }
        // Fills templates_, which CheckTracks reads to tell which platform kinds can be built, so
        // it has to come first.
        CheckTemplates();
        CheckTracks();
        CheckSkins();
        CheckResources();
        // Runs last so that a bad clip used by a track is reported at that track's AudioClipRef;
        // the sweep then finds it in clipSeconds_ and adds nothing.
        CheckAudioFolders();
        return std::move(problems_);
    }

private:
    void Report(std::string file, std::string field, std::string what) {
        problems_.push_back(AssetError{std::move(file), std::move(field), std::move(what)});
    }
    void Report(const AssetError& error) { problems_.push_back(error); }
    // A logged "file: field: what; entry left out" line, as a problem.
    void ReportLine(std::string_view line) {
        // Splits at the first two ": " marks, so later ones stay in the text. "Levels/A.json:
        // Items[3]: bad value: x; entry left out" becomes file "Levels/A.json", field "Items[3]"
        // and what "bad value: x".
        constexpr std::string_view kLeftOut = "; entry left out";
        if (line.ends_with(kLeftOut)) line.remove_suffix(kLeftOut.size());
        const size_t fileEnd = line.find(": ");
        const size_t fieldEnd = fileEnd == std::string_view::npos ? fileEnd : line.find(": ", fileEnd + 2);
        // A line with fewer than two marks is kept whole, with no file or field, rather than
        // dropped.
        if (fieldEnd == std::string_view::npos) {
            Report("", "", std::string(line));
            return;
        }
        Report(std::string(line.substr(0, fileEnd)),
               std::string(line.substr(fileEnd + 2, fieldEnd - fileEnd - 2)),
               std::string(line.substr(fieldEnd + 2)));
    }

    bool IsFile(const std::string& relative) const {
        // Any file system error counts as "not a file"; nothing is thrown.
        std::error_code ec;
        return fs::is_regular_file(root_ / relative, ec);
    }

    // Sorted names of the .json files directly inside `folder`.
    std::vector<std::string> JsonFilesIn(const std::string& folder) const {
        // A folder that is missing or cannot be read sets ec, which ends the loop before its first
        // step and gives an empty list.
        std::vector<std::string> files;
        std::error_code ec;
        for (fs::directory_iterator it(root_ / folder, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file(ec) && it->path().extension() == ".json")
                files.push_back(folder + "/" + it->path().filename().string());
        // Directory order is unspecified, so sorting keeps the report the same from run to run.
        std::sort(files.begin(), files.end());
        return files;
    }

    // Loads the file `ref` names, on behalf of `fromField` in `fromFile`. A reference that names no
    // file is reported at the referencing field; a file that does not load is reported once, in itself.
    template <JsonAsset T>
    std::shared_ptr<const T> Load(const AssetRef& ref, const std::string& fromFile,
                                  const std::string& fromField, const char* what) {
        // The path's own form is checked before the disk is touched, and a bad one is blamed on
        // the field that holds it.
        if (std::string problem = AssetRef::Problem(ref.Path()); !problem.empty()) {
            Report(fromFile, fromField, problem);
            return nullptr;
        }
        if (!IsFile(ref.Path())) {
            Report(fromFile, fromField,
                   std::string("expected ") + what + " file, but " + ref.Path() + " does not exist");
            return nullptr;
        }
        // The lambda limits the capture to this one load, so log lines from other work are never
        // taken for dropped entries.
        auto loaded = [&] {
            // An entry the loader leaves out is logged, not failed; it is still a problem to report.
            LogCapture droppedEntries;
            auto result = db_.Load<T>(ref);
            // Only error lines become problems; warnings and lesser lines caught here are ignored.
            for (const auto& line : droppedEntries.Lines())
                if (line.level == LogLevel::Error) ReportLine(line.text);
            return result;
        }();
        if (!loaded) {
            // The set remembers the path, so when three tracks name one broken style, the first
            // adds the loader's error and the other two just get nullptr.
            if (failed_.insert(ref.Path()).second) Report(loaded.Error());
            return nullptr;
        }
        return loaded.Value();
    }

    // Decodes a clip and returns its length; a clip that does not decode is reported (once).
    std::optional<double> CheckClip(const AssetRef& ref, const std::string& fromFile,
                                    const std::string& fromField) {
        // Both outcomes are cached. A clip that failed before returns nullopt here without a
        // second problem line, and a good one is not decoded again.
        if (auto known = clipSeconds_.find(ref.Path()); known != clipSeconds_.end()) return known->second;
        if (std::string problem = AssetRef::Problem(ref.Path()); !problem.empty()) {
            Report(fromFile, fromField, problem);
            return std::nullopt;
        }
        if (!IsFile(ref.Path())) {
            Report(fromFile, fromField, "expected an audio file, but " + ref.Path() + " does not exist");
            return std::nullopt;
        }
        std::optional<double> seconds;
        // Holds the failure text outside the block, because the report is made after the capture
        // has ended.
        std::string reason;
        {
            LogCapture decoderLines;  // the decoder's reason goes into the problem line instead
            auto clip = db_.LoadClip(ref);
            if (clip) {
                seconds = clip.Value()->LengthSeconds();
            } else {
                reason = clip.Error().what;
                // The decoder's own error lines are added in brackets behind the loader's text, so
                // one problem line carries both.
                for (const auto& line : decoderLines.Lines())
                    if (line.level == LogLevel::Error) reason += " (" + line.text + ")";
            }
        }
        // Only the length is kept, so the clip can be released whether or not it decoded.
        db_.Unload(ref);  // the samples are not needed any more; keep memory flat over many tracks
        // Stored before the report and also when empty, which is what makes a failure count as
        // known next time.
        clipSeconds_[ref.Path()] = seconds;
        if (!seconds) {
            // The folder sweep passes the clip as its own referrer, and then the path is already
            // the problem's file. For any other referrer the path is put in front of the reason.
            if (fromFile == ref.Path())
                Report(ref.Path(), "", reason);
            else
                Report(fromFile, fromField, ref.Path() + ": " + reason);
        }
        return seconds;
    }

    // Takes the answer of a reference check, where an empty text means there is no problem.
    void CheckGenerated(const std::string& file, const std::string& field, const std::string& problem) {
        if (!problem.empty()) Report(file, field, problem);
    }

    // ---- platform templates ----
    void CheckTemplates() {
        // The table is a built-in resource, so its file path is derived from the resource path
        // rather than written out here.
        const std::string file = AssetDatabase::ResourceFile(PlatformTemplateTable::kResourcePath);
        if (!IsFile(file)) {
            Report(file, "", "file not found: the level builder has no platform templates");
            return;
        }
        // No other file refers to the table, so it is passed as its own referrer. On failure
        // templates_ stays null, and CheckTracks then skips its test for platform kinds.
        templates_ = Load<PlatformTemplateTable>(AssetRef(file), file, "", "a template table");
        if (!templates_) return;
        for (size_t i = 0; i < templates_->_prefabs.size(); ++i) {
            const PrefabPlatform& entry = templates_->_prefabs[i];
            const std::string field = Indexed("_prefabs", i) + ".Prefab";
            // The template is compared with the kind its entry declares, so an entry marked Slide
            // whose template builds Simple is reported at its Prefab field.
            CheckTemplate(file, field, entry.Prefab, entry.PlatformType);
            // This test is separate from the one above: an entry of kind Finish is reported even
            // when its template does build a finish.
            if (entry.PlatformType == PlatformType::None || entry.PlatformType == PlatformType::Finish)
                Report(file, Indexed("_prefabs", i) + ".PlatformType",
                       "expected a designed kind (Simple, Moved or Slide); the barrier and the finish have "
                       "their own fields");
        }
        // The barrier has no kind of its own here, so its template is expected to build None.
        CheckTemplate(file, "_barierTriggerPrefab", templates_->_barierTriggerPrefab, PlatformType::None);
        CheckTemplate(file, "_finishPrefab", templates_->_finishPrefab, PlatformType::Finish);
    }

    void CheckTemplate(const std::string& file, const std::string& field, const AssetRef& ref,
                       PlatformType kind) {
        // Must stay ahead of the TemplateKind call below, whose result is dereferenced without a
        // test.
        if (std::string problem = refs_.TemplateProblem(ref); !problem.empty()) {
            Report(file, field, problem);
            return;
        }
        PlatformType built = *ContentReferences::TemplateKind(ref);
        if (built != kind)
            Report(file, field,
                   ref.Path() + " builds " + std::string(ToString(built)) + " platforms, expected " +
                       std::string(ToString(kind)));
    }

    // ---- catalogue and tracks ----
    void CheckTracks() {
        // Collects the paths the catalogue covers, so the folder sweep at the end checks only the
        // remaining files.
        std::vector<std::string> listed;
        if (!IsFile(kCatalogue)) {
            Report(kCatalogue, "", "file not found: the game has no track catalogue");
        } else if (auto catalogue =
                       Load<LevelsCollection>(AssetRef(kCatalogue), kCatalogue, "", "a catalogue")) {
            // An empty list is a problem in itself, but the sweep below still checks the track
            // files found in the folder.
            if (catalogue->LevelDatasets.empty())
                Report(kCatalogue, "LevelDatasets",
                       "expected at least one track (the levels system fails with "
                       "\"LEVELS LIST EMPTY!\")");
            // Maps a path to the index of its first entry, so that a repeat can name the entry it
            // clashes with.
            std::map<std::string, size_t> entryOf;
            for (size_t i = 0; i < catalogue->LevelDatasets.size(); ++i) {
                const AssetRef& ref = catalogue->LevelDatasets[i];
                const std::string field = Indexed("LevelDatasets", i);
                // Tested before the duplicate check; otherwise a second empty entry would be
                // reported as a repeat of the first instead of as missing.
                if (ref.Empty()) {
                    Report(kCatalogue, field,
                           "missing entry: the loop of opened tracks stops there with \"LEVEL NOT EXIST!\"");
                    continue;
                }
                // emplace leaves an existing key alone. If entries 1 and 4 name the same path,
                // entry 4 is reported as "already entry 1" and its track is not checked again.
                if (auto [it, fresh] = entryOf.emplace(ref.Path(), i); !fresh) {
                    Report(kCatalogue, field,
                           ref.Path() + " is already entry " + std::to_string(it->second) +
                               " (two entries with one GUID stop the levels system)");
                    continue;
                }
                // Listed before the check and whatever its result, so a track that fails to load
                // is not visited again by the sweep.
                listed.push_back(ref.Path());
                CheckTrack(ref, kCatalogue, field);
            }
        }
        // Track files outside the catalogue are checked too: they still must not reuse a GUID.
        for (const std::string& file : JsonFilesIn(kTrackFolder))
            if (file != kCatalogue && std::find(listed.begin(), listed.end(), file) == listed.end())
                CheckTrack(AssetRef(file), file, "");
    }

    void CheckTrack(const AssetRef& ref, const std::string& fromFile, const std::string& fromField) {
        auto track = Load<LevelDataset>(ref, fromFile, fromField, "a track");
        if (!track) return;
        const std::string& file = ref.Path();

        // The first file to use a GUID keeps it and the later one is reported. Catalogued tracks
        // come first, so a clash with a file outside the catalogue is put on that file.
        if (auto [it, fresh] = guidOwner_.emplace(track->GUID, file); !fresh)
            Report(file, "GUID",
                   "\"" + track->GUID + "\" is already the GUID of " + it->second +
                       " (the GUID keys the track's saved progress)");

        // The length is passed to the layout check at the end. It is empty when the clip could not
        // be used, which the check receives as an unknown length.
        std::optional<double> music = CheckClip(track->AudioClipRef, file, "AudioClipRef");
        // The sprite is optional; an unset one is no problem.
        if (track->Sprite) CheckGenerated(file, "Sprite", refs_.SpriteProblem(track->Sprite));
        if (auto style = Load<StyleSettings>(track->StyleSettings, file, "StyleSettings", "a style"))
            CheckStyle(track->StyleSettings.Path(), *style);

        if (templates_) {
            // Holds the kinds already reported for this track. If platforms 3 and 7 are both of
            // one kind without a template, only PlatformSettings[3] gets a line.
            std::set<PlatformType> reported;
            for (size_t i = 0; i < track->PlatformSettings.size(); ++i) {
                PlatformType kind = track->PlatformSettings[i].Type;
                // The insert runs only when no template exists, so kinds that can be built never
                // enter the set.
                if (!templates_->TemplateFor(kind) && reported.insert(kind).second)
                    Report(file, "PlatformSettings[" + std::to_string(i) + "].Type",
                           "no template builds " + std::string(ToString(kind)) + " platforms (" +
                               AssetDatabase::ResourceFile(PlatformTemplateTable::kResourcePath) +
                               " lists the kinds the level builder can make)");
            }
        }
        // Layout problems carry their own field and text; only the track's file is added here.
        for (const LayoutProblem& p : TrackLayout::Check(*track, SteeringReach{}, music))
            Report(file, p.field, p.what);
    }

    // ---- styles and materials ----
    void CheckStyle(const std::string& file, const StyleSettings& style) {
        // Tracks can share a style, and its contents need only one pass, so a second visit returns
        // at once.
        if (!checkedStyles_.insert(file).second) return;
        CheckGenerated(file, "BaseMesh", refs_.MeshProblem(style.BaseMesh));
        CheckGenerated(file, "EdgeMesh", refs_.MeshProblem(style.EdgeMesh));
        CheckGenerated(file, "LineMesh", refs_.MeshProblem(style.LineMesh));
        // The last argument says whether the slot is a sky. It is true for SkyBoxes alone.
        CheckMaterial(style.SourceMaterial, file, "SourceMaterial", false);
        for (size_t i = 0; i < style.SkyBoxes.size(); ++i)
            CheckMaterial(style.SkyBoxes[i], file, Indexed("SkyBoxes", i), true);
        for (size_t i = 0; i < style.Horizons.size(); ++i)
            CheckMaterial(style.Horizons[i], file, Indexed("Horizons", i), false);
        for (size_t i = 0; i < style.Particles.size(); ++i)
            CheckMaterial(style.Particles[i], file, Indexed("Particles", i), false);
    }

    // A sky slot takes a sky gradient, and a sky gradient fits no other slot (it fills the screen).
    void CheckMaterial(const AssetRef& ref, const std::string& fromFile, const std::string& fromField,
                       bool sky) {
        auto material = Load<MaterialDescription>(ref, fromFile, fromField, "a material");
        if (!material) return;
        // Reports when exactly one side is true: a sky slot with another shader, or another slot
        // with SkyGradient. This depends on the slot, so it runs for each use of a material.
        if (sky != (material->Shader == MaterialShader::SkyGradient))
            Report(fromFile, fromField,
                   ref.Path() + " is drawn with the " +
                       std::string(EnumToString(MaterialShaderNames(), material->Shader)) +
                       " shader, expected " + (sky ? "SkyGradient" : "a shader for meshes or particles"));
        // The texture belongs to the material and not to the slot, so it is checked once per
        // material file. A material without a texture is never added to the set.
        if (material->MainTexture && checkedMaterials_.insert(ref.Path()).second)
            CheckGenerated(ref.Path(), "MainTexture", refs_.TextureProblem(material->MainTexture));
    }

    // ---- skins ----
    void CheckSkins() {
        std::vector<std::string> listed;
        if (!IsFile(kSkinCatalogue)) {
            Report(kSkinCatalogue, "", "file not found: the game has no skins");
        } else if (auto skins =
                       Load<SkinCollection>(AssetRef(kSkinCatalogue), kSkinCatalogue, "", "a skin list")) {
            // Keyed by the skin's name, unlike the track list, which is keyed by path: two files
            // in different folders with the same name clash here.
            std::map<std::string, size_t> entryOf;
            for (size_t i = 0; i < skins->SkinSettings.size(); ++i) {
                const AssetRef& ref = skins->SkinSettings[i];
                const std::string field = Indexed("SkinSettings", i);
                // A repeated entry is skipped without being listed. If it is a different file
                // lying directly in the skin folder, the sweep below still checks it.
                if (auto [it, fresh] = entryOf.emplace(std::string(ref.Name()), i); !fresh) {
                    Report(kSkinCatalogue, field,
                           "a skin named " + std::string(ref.Name()) + " is already entry " +
                               std::to_string(it->second) + " (skins are told apart by name)");
                    continue;
                }
                listed.push_back(ref.Path());
                auto skin = CheckSkin(ref, kSkinCatalogue, field);
                // Only the first entry has to be open. A first skin that did not load is null here
                // and has been reported by the load itself.
                if (i == 0 && skin && !skin->IsOpenInAsset())
                    Report(ref.Path(), "_isOpen",
                           "expected true: a fresh install wears the first skin of " +
                               std::string(kSkinCatalogue));
            }
        }
        for (const std::string& file : JsonFilesIn(kSkinFolder))
            if (file != kSkinCatalogue && std::find(listed.begin(), listed.end(), file) == listed.end())
                CheckSkin(AssetRef(file), file, "");
    }

    // Returns the skin so the catalogue loop can test its open flag; null means it did not load.
    // The folder sweep ignores the result.
    std::shared_ptr<const SkinSettings> CheckSkin(const AssetRef& ref, const std::string& fromFile,
                                                  const std::string& fromField) {
        auto skin = Load<SkinSettings>(ref, fromFile, fromField, "a skin");
        if (!skin) return nullptr;
        const std::string& file = ref.Path();
        // The two rules inside are independent, so one skin can break both and get two lines.
        if (skin->PlaceClaim() == PlaceClaim::WinProgress) {
            // The win-skin screen counts won tracks in the skin's advert counter, which is only
            // restored from the save for skins paid in adverts.
            if (skin->PaymentMode() != PaymentMode::RWs)
                Report(file, "_paymentMode",
                       "expected RWs: a win-progress skin keeps its progress in the "
                       "rewarded-advert counter");
            if (skin->Cost() < 1)
                Report(file, "_cost",
                       "expected at least 1 won track for a win-progress skin, found " +
                           std::to_string(skin->Cost()));
        }
        // The result is dropped on purpose: the load is done for the problems it reports at
        // SkinPrefab or in the look's own file.
        Load<BallLook>(skin->SkinPrefab, file, "SkinPrefab", "a ball look");
        if (skin->Sprite) CheckGenerated(file, "Sprite", refs_.SpriteProblem(skin->Sprite));
        if (skin->SpriteTransparent)
            CheckGenerated(file, "SpriteTransparent", refs_.SpriteProblem(skin->SpriteTransparent));
        return skin;
    }

    // ---- built-in resources of other modules, when present ----
    template <JsonAsset T>
    void CheckResource(std::string_view resourcePath) {
        // A resource that is absent is passed over silently; only one that exists has to load.
        const std::string file = AssetDatabase::ResourceFile(resourcePath);
        if (IsFile(file)) Load<T>(AssetRef(file), file, "", "a resource");
    }

    // Loading is the whole check for these: broken files and entries left out are reported, but
    // their contents are not looked into further.
    void CheckResources() {
        CheckResource<ViewsStorage>(ViewsStorage::AssetPath);
        CheckResource<DialogScreenSettings>(DialogScreenSettings::AssetPath);
        CheckResource<SDKSettings>(SDKSettings::ResourcePath);
    }

    // ---- every audio file ----
    void CheckAudioFolders() {
        // Reaches clips no track uses. Those already decoded for a track are answered from the
        // cache, so they cost no second decode.
        for (const char* folder : kAudioFolders) {
            std::vector<std::string> files;
            std::error_code ec;
            for (fs::directory_iterator it(root_ / folder, ec), end; !ec && it != end; it.increment(ec)) {
                std::string ext = it->path().extension().string();
                // Skips folders and names without a real extension; a name ending in a bare dot
                // has the extension ".", one character long.
                if (!it->is_regular_file(ec) || ext.size() < 2) continue;
                if (ext == ".ogg" || ext == ".flac" || ext == ".wav" || ext == ".mp3")
                    files.push_back(std::string(folder) + "/" + it->path().filename().string());
            }
            std::sort(files.begin(), files.end());
            for (const std::string& file : files)
                CheckClip(AssetRef(file), file, "");
        }
    }

    // Must be declared before db_ and refs_, because members are initialised in declaration order
    // and both are built from it.
    fs::path root_;
    AssetDatabase db_;
    ContentReferences refs_;
    std::vector<AssetError> problems_;
    std::set<std::string> failed_;  // files whose load failure is reported already
    // Clip path to length in seconds; an empty value marks a clip that was tried and did not
    // decode.
    std::map<std::string, std::optional<double>> clipSeconds_;
    // GUID to the first track file that used it.
    std::map<std::string, std::string> guidOwner_;
    std::set<std::string> checkedStyles_, checkedMaterials_;
    // Null until the table has loaded, and for the whole run when it is missing or broken.
    std::shared_ptr<const PlatformTemplateTable> templates_;
};

}  // namespace

std::vector<AssetError> FindAssetProblems(const std::filesystem::path& assetsDir) {
    return Validator(assetsDir).Run();
}

int ValidateAssets(const std::string& assetsDir, std::ostream& out) {
    std::vector<AssetError> problems = FindAssetProblems(assetsDir);
    for (const AssetError& p : problems)
        out << p.Message() << "\n";
    // The count is capped at INT32_MAX before the cast, so a huge list cannot turn into a negative
    // or zero result.
    return static_cast<int>(std::min<size_t>(problems.size(), INT32_MAX));
}

}  // namespace sb
