/*
 * Reads, filters and extends the list of the player's tracks along two routes: Load goes through
 * the asset system, while Read and Add work on the file under the data folder. Both routes pass
 * through OnlyPlayerRefs, so one rule decides which entries count. Add reads, changes and replaces
 * the whole list, and relies on Read to tell a missing file from a damaged one.
 */
#include "levels/PlayerCatalogue.h"

#include <algorithm>
#include <system_error>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/AssetFile.h"
#include "platform/assets/JsonReader.h"
#include "platform/core/Log.h"
#include "platform/prefs/AtomicFileWriter.h"

namespace sb {
namespace {

std::string CatalogueRef() {
    return std::string(PlayerCatalogue::kFolder) + "/" + std::string(PlayerCatalogue::kFileName);
}

}  // namespace

bool PlayerCatalogue::IsPlayerRef(const AssetRef& ref) {
    const std::string& path = ref.Path();
    const std::string prefix = std::string(kFolder) + "/";
    // The size test rejects the bare folder and the search for a second slash rejects subfolders:
    // "imported/ab.json" passes, "imported/x/ab.json" does not.
    return path.size() > prefix.size() && path.starts_with(prefix) &&
           path.find('/', prefix.size()) == std::string::npos && AssetRef::Problem(path).empty();
}

LevelsCollection PlayerCatalogue::OnlyPlayerRefs(const LevelsCollection& catalogue) {
    LevelsCollection kept;
    for (const AssetRef& ref : catalogue.LevelDatasets)
        if (IsPlayerRef(ref))
            kept.LevelDatasets.push_back(ref);
        else if (!ref.Empty())
            Log::Warning("player catalogue: \"" + ref.Path() + "\" is not a track of the " +
                         std::string(kFolder) + " folder; left out");
    return kept;
}

std::shared_ptr<const LevelsCollection> PlayerCatalogue::Load(AssetDatabase& assets) {
    const AssetRef ref(CatalogueRef());
    auto file = assets.Resolve(ref);
    std::error_code ec;
    // Tested before loading, because a load of an absent file would fail and log an error for a
    // player who simply has no tracks.
    if (!file || !std::filesystem::exists(file.Value(), ec)) return nullptr;
    auto loaded = assets.Load<LevelsCollection>(ref);
    if (!loaded) {
        Log::Error("player catalogue ignored: " + loaded.Error().Message());
        return nullptr;
    }
    // The loaded catalogue is shared and const, so the filtered list is built as a new object.
    return std::make_shared<const LevelsCollection>(OnlyPlayerRefs(*loaded.Value()));
}

LevelsCollection PlayerCatalogue::Read(const std::filesystem::path& dataDir, std::string& problem) {
    problem.clear();
    const std::filesystem::path file = dataDir / kFolder / kFileName;
    std::error_code ec;
    // `problem` stays empty here, which is how Add knows there is no old file to set aside.
    if (!std::filesystem::exists(file, ec)) return {};
    auto text = ReadAssetFile(file, CatalogueRef());
    if (!text) {
        problem = text.Error().Message();
        return {};
    }
    auto json = ParseJson(text.Value(), CatalogueRef());
    if (!json) {
        problem = json.Error().Message();
        return {};
    }
    auto catalogue = LevelsCollection::FromJson(json.Value(), AssetSource{CatalogueRef(), "catalogue"});
    if (!catalogue) {
        problem = catalogue.Error().Message();
        return {};
    }
    return OnlyPlayerRefs(catalogue.Value());
}

std::string PlayerCatalogue::Add(const std::filesystem::path& dataDir, const AssetRef& ref) {
    std::string problem;
    LevelsCollection catalogue = Read(dataDir, problem);
    if (!problem.empty()) {
        // The damaged file is kept aside for the player; the new catalogue starts from this track.
        Log::Error("player catalogue damaged, starting a new one (the old file is kept as " +
                   std::string(kFileName) + ".damaged): " + problem);
        std::error_code ec;
        const std::filesystem::path file = dataDir / kFolder / kFileName;
        // += extends the file name instead of adding a path component, giving
        // "catalogue.json.damaged". With the error code, a failed rename does not throw.
        std::filesystem::rename(file, std::filesystem::path(file) += ".damaged", ec);
    }
    auto& refs = catalogue.LevelDatasets;
    if (std::find(refs.begin(), refs.end(), ref) == refs.end()) refs.push_back(ref);
    // Read has already filtered the list, so entries it dropped also disappear from the file with
    // this write.
    return AtomicFileWriter::Write(dataDir / kFolder / kFileName, catalogue.ToJson().dump(2) + "\n", 0644);
}

}  // namespace sb
