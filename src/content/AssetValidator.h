// The shipped-content check behind `skybeat --validate-assets`: loads every asset under an assets
// folder with the game's own loaders and reports, one problem per line as "file: field: what", what
// would go wrong in play: files that do not load (unsorted Z included), a missing catalogue entry,
// duplicate GUIDs, a platform kind without a template, sideways jumps the steering cannot make at the
// track's speed, a track longer than the 100 s the scroll runs, music that does not decode, and
// references to objects or files that do not exist.
#pragma once
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/assets/AssetError.h"

namespace sb {

// Every problem found under `assetsDir`, in a fixed order (templates, catalogue and tracks, styles,
// skins, built-in resources, audio files).
std::vector<AssetError> FindAssetProblems(const std::filesystem::path& assetsDir);

// Writes one line per problem to `out` and returns the number of problems (0: the assets are clean).
int ValidateAssets(const std::string& assetsDir, std::ostream& out);

}  // namespace sb
