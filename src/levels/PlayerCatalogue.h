// The catalogue of tracks the player made from their own music: `imported/catalogue.json` in the data
// folder, in the format of the shipped catalogue, listing `imported/<GUID>.json` track assets (their
// music next to them). The levels system plays these after the shipped tracks. The file is the
// player's: a damaged one is reported and ignored (the shipped catalogue still plays), and an entry
// naming anything outside the folder is dropped on its own.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "gameplay/LevelsCollection.h"

namespace sb {

class AssetDatabase;

class PlayerCatalogue {
public:
    // The folder under the data folder, and the asset path it is mounted at.
    static constexpr std::string_view kFolder = "imported";
    static constexpr std::string_view kFileName = "catalogue.json";

    // The catalogue through the assets (the folder mounted at kFolder): nullptr when there is none
    // (silently) or when it is damaged (one error line).
    static std::shared_ptr<const LevelsCollection> Load(AssetDatabase& assets);

    // Reads `dataDir`/imported/catalogue.json directly: an empty catalogue when there is none; a
    // damaged file yields an empty catalogue and `problem` says why.
    static LevelsCollection Read(const std::filesystem::path& dataDir, std::string& problem);
    // Adds `ref` at the end, or leaves it where it is when already listed, and replaces the file
    // atomically. Returns an empty string, or what failed.
    static std::string Add(const std::filesystem::path& dataDir, const AssetRef& ref);

    // Whether `ref` names a file directly inside the folder (the only entries the catalogue may list).
    static bool IsPlayerRef(const AssetRef& ref);
    // The catalogue without the entries that are not player references.
    static LevelsCollection OnlyPlayerRefs(const LevelsCollection& catalogue);
};

}  // namespace sb
